// The PC key codes of keyboard events: what the reader reads for a key, as in the terminal
// (a character, or 0 followed by a scan code), or null for a key that has no PC code and is
// left to the browser. The codes come from the reader's own key table in the module; here is
// only what the browser's keyboard events need to ask it.
"use strict";

const tesselKeys = (() => {
    // The browser's names of the key table's named keys, in the table's order: a name's place
    // is the number the module knows the key by.
    const namedKeys = ["F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
        "Home", "ArrowUp", "PageUp", "ArrowLeft", "ArrowRight", "End", "ArrowDown", "PageDown",
        "Insert", "Delete", "Clear"];
    // The keys the browser names that the key table knows by their control character.
    const controlKeys = new Map([["Tab", 9], ["Enter", 13], ["Escape", 27], ["Backspace", 8]]);
    // The character of a key of the main block by its place (`code`) on the PC's own layout,
    // for Alt with that key: the layout and Shift do not change it.
    const placeCharacters = new Map([
        ["Minus", "-"], ["Equal", "="], ["BracketLeft", "["], ["BracketRight", "]"],
        ["Semicolon", ";"], ["Quote", "'"], ["Backquote", "`"], ["Backslash", "\\"],
        ["Comma", ","], ["Period", "."], ["Slash", "/"],
    ]);
    function characterOfPlace(code) {
        const match = /^(?:Key([A-Z])|Digit([0-9]))$/.exec(code || "");
        if (match) {
            return match[1] ? match[1].toLowerCase() : match[2];
        }
        return placeCharacters.get(code);
    }

    // The codes of the module's packed answer: -1 none, a character, or 256 and a scan code.
    function codesOf(packed) {
        return packed < 0 ? null : packed < 256 ? [packed] : [0, packed - 256];
    }

    // The PC codes of a keyboard event: { key, code, shiftKey, ctrlKey, altKey, metaKey }.
    // `table` holds the module's key table: { namedKey(key, shift, ctrl, alt),
    // textKey(code point, shift, ctrl, alt) }.
    function pcCodesOf(event, table) {
        const { key, code } = event;
        const shift = Boolean(event.shiftKey);
        const ctrl = Boolean(event.ctrlKey);
        const alt = Boolean(event.altKey);
        if (event.metaKey || typeof key !== "string") {
            return null;
        }
        const named = namedKeys.indexOf(key);
        if (named >= 0) {
            return codesOf(table.namedKey(named, shift, ctrl, alt));
        }
        if (controlKeys.has(key)) {
            return codesOf(table.textKey(controlKeys.get(key), shift, ctrl, alt));
        }
        // Shift, Dead, Unidentified and other keys that give no character.
        if ([...key].length !== 1) {
            return null;
        }
        // The character typed, with Shift (and Caps Lock) already; the browser names its
        // control keys, so a control character as a key is none of them.
        const point = key.codePointAt(0);
        const typed = point >= 32 && point !== 127 ? point : null;
        if (alt && !ctrl) {
            const place = characterOfPlace(code);
            const character = place === undefined ? typed : place.codePointAt(0);
            return character === null ? null
                : codesOf(table.textKey(character, false, false, true));
        }
        if (typed === null) {
            return null;
        }
        // AltGr (Ctrl and Alt) gives the character it makes.
        return codesOf(table.textKey(typed, false, ctrl && !alt, false));
    }

    // True for the codes of a key the reader acts on somewhere: a character it can type or
    // answer with, Backspace, Enter, Esc, or one of its extended keys. Every other key (Tab,
    // F5, Ctrl-L, Ctrl-F, F6, F10, Ctrl-Home, Alt-Left...) is left to the browser.
    // `readerActsOn(scan code)` is the module's own answer for an extended key.
    function isReaderKey(codes, readerActsOn) {
        if (!codes) {
            return false;
        }
        if (codes[0] === 0) {
            return readerActsOn(codes[1]);
        }
        const c = codes[0];
        return c === 8 || c === 13 || c === 27 || (c >= 32 && c !== 127);
    }

    return { pcCodesOf, isReaderKey };
})();

if (typeof module !== "undefined") {
    module.exports = tesselKeys;
}
