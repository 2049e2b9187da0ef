# The console font whose glyphs the PC reader loads for a book in a code page other than 437
# (8x16 cells, with a Unicode table): Terminus, under the SIL Open Font License, as Debian's
# console-setup-linux ships it.
set(TESSEL_PC_FONT /usr/share/consolefonts/Uni2-TerminusBoldVGA16.psf.gz CACHE FILEPATH
    "Console font of the PC reader's code page glyphs")
