# Reproducible builds: one commit built with one toolchain gives the same files in any folder
# and at any time. No folder names in the files (debugging information and __FILE__ name the
# sources from the top of the tree), no dates (a use of __DATE__ or __TIME__ stops the build),
# and a build id derived from the contents. The sources of each library are globbed, which
# CMake sorts, so that the link order stays the same.
add_compile_options(-ffile-prefix-map=${CMAKE_SOURCE_DIR}/=
                    -ffile-prefix-map=${CMAKE_BINARY_DIR}=tessel-build -Wdate-time)
add_link_options(-Wl,--build-id=sha1)
