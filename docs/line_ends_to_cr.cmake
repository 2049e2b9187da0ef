# Turns the LF line ends of a text into the CR line ends of a document.
file(READ ${INPUT} text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r" text "${text}")
file(WRITE ${OUTPUT} "${text}")
