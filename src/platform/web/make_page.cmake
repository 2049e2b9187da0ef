# Writes the page template: page.html with the styles and scripts of HOST in place of their
# markers. `tessel html` later puts the module where "@TESSEL_MODULE@" stands.
file(READ ${HOST}/page.html page)
file(READ ${HOST}/page.css styles)
file(READ ${HOST}/keys.js keys)
file(READ ${HOST}/screen_state.js screen_state)
file(READ ${HOST}/host.js host)
string(REPLACE "@TESSEL_STYLES@" "${styles}" page "${page}")
string(REPLACE "@TESSEL_KEYS@" "${keys}" page "${page}")
string(REPLACE "@TESSEL_SCREEN_STATE@" "${screen_state}" page "${page}")
string(REPLACE "@TESSEL_HOST@" "${host}" page "${page}")
file(WRITE ${OUTPUT} "${page}")
