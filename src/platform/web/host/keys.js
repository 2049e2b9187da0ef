// The PC key codes of keyboard events: what the reader reads for a key, as in the terminal
// (a character, or 0 followed by a scan code), or null for a key that has no PC code and is
// left to the browser.
"use strict";

const tesselKeys = (() => {
    // [plain, Shift, Ctrl, Alt] scan codes of the function keys.
    const functionKeys = {
        F1: [59, 84, 94, 104], F2: [60, 85, 95, 105], F3: [61, 86, 96, 106],
        F4: [62, 87, 97, 107], F5: [63, 88, 98, 108], F6: [64, 89, 99, 109],
        F7: [65, 90, 100, 110], F8: [66, 91, 101, 111], F9: [67, 92, 102, 112],
        F10: [68, 93, 103, 113], F11: [133, 135, 137, 139], F12: [134, 136, 138, 140],
    };
    // [plain, Ctrl, Alt] scan codes of the cursor and editing keys; Shift gives the plain one.
    const cursorKeys = {
        Home: [71, 119, 151], ArrowUp: [72, 141, 152], PageUp: [73, 132, 153],
        ArrowLeft: [75, 115, 155], ArrowRight: [77, 116, 157], End: [79, 117, 159],
        ArrowDown: [80, 145, 160], PageDown: [81, 118, 161], Insert: [82, 146, 162],
        Delete: [83, 147, 163], Clear: [76, 76, 76],
    };
    // Alt with a key of the main block, by the key's place (`code`), so that the layout and
    // Shift do not change it.
    const altScanCodes = {};
    "QWERTYUIOP".split("").forEach((letter, i) => { altScanCodes["Key" + letter] = 16 + i; });
    "ASDFGHJKL".split("").forEach((letter, i) => { altScanCodes["Key" + letter] = 30 + i; });
    "ZXCVBNM".split("").forEach((letter, i) => { altScanCodes["Key" + letter] = 44 + i; });
    for (let digit = 1; digit <= 9; ++digit) {
        altScanCodes["Digit" + digit] = 119 + digit;
    }
    Object.assign(altScanCodes, {
        Digit0: 129, Minus: 130, Equal: 131, BracketLeft: 26, BracketRight: 27, Semicolon: 39,
        Quote: 40, Backquote: 41, Backslash: 43, Comma: 51, Period: 52, Slash: 53,
    });
    // The same keys by the character they give, for a keyboard event without `code`.
    const altByCharacter = {
        "-": "Minus", "=": "Equal", "[": "BracketLeft", "]": "BracketRight", ";": "Semicolon",
        "'": "Quote", "`": "Backquote", "\\": "Backslash", ",": "Comma", ".": "Period",
        "/": "Slash",
    };

    function altCode(event) {
        let place = altScanCodes[event.code];
        if (place === undefined && typeof event.key === "string" && event.key.length === 1) {
            const c = event.key.toUpperCase();
            const name = c >= "A" && c <= "Z" ? "Key" + c
                : c >= "0" && c <= "9" ? "Digit" + c : altByCharacter[c];
            place = altScanCodes[name];
        }
        return place === undefined ? null : [0, place];
    }

    function controlCode(character) {
        const c = character.toUpperCase();
        if (c >= "A" && c <= "Z") {
            return [c.charCodeAt(0) - 64];
        }
        const controls = { "[": 27, "\\": 28, "]": 29, "6": 30, "^": 30, "-": 31, "_": 31 };
        return controls[c] === undefined ? null : [controls[c]];
    }

    // `byteOfCharacter(code point)` gives the code page 437 byte of a character, or -1.
    function textCode(character, byteOfCharacter) {
        const point = character.codePointAt(0);
        if (point >= 32 && point < 127) {
            return [point];
        }
        if (point >= 0x80) {
            const byte = byteOfCharacter(point);
            return byte > 0 ? [byte] : null;
        }
        return null;
    }

    // The PC codes of a keyboard event: { key, code, shiftKey, ctrlKey, altKey, metaKey }.
    function pcCodesOf(event, byteOfCharacter) {
        const { key, shiftKey: shift, ctrlKey: ctrl, altKey: alt, metaKey: meta } = event;
        if (meta || typeof key !== "string") {
            return null;
        }
        const fn = functionKeys[key];
        if (fn) {
            return [0, alt ? fn[3] : ctrl ? fn[2] : shift ? fn[1] : fn[0]];
        }
        const cursor = cursorKeys[key];
        if (cursor) {
            return [0, alt ? cursor[2] : ctrl ? cursor[1] : cursor[0]];
        }
        switch (key) {
        case "Enter":
            return alt ? [0, 28] : ctrl ? [10] : [13];
        case "Escape":
            return alt ? [0, 1] : [27];
        case "Backspace":
            return alt ? [0, 14] : ctrl ? [127] : [8];
        case "Tab":
            return alt ? null : ctrl ? [0, 148] : shift ? [0, 15] : [9];
        default:
            break;
        }
        if ([...key].length !== 1) {
            return null; // Shift, Dead, Unidentified and other keys that give no character
        }
        if (ctrl && alt) {
            return textCode(key, byteOfCharacter); // AltGr: the character it makes
        }
        if (alt) {
            return altCode(event);
        }
        if (ctrl) {
            return controlCode(key);
        }
        return textCode(key, byteOfCharacter);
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
