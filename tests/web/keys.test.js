// The host's key table: keyboard events as the browser reports them, and the PC codes the
// reader must read for them (the same as the terminal's key decoder gives).
"use strict";

const test = require("node:test");
const assert = require("node:assert");
const fs = require("node:fs");
const path = require("node:path");
const { pcCodesOf, isReaderKey } = require("../../src/platform/web/host/keys.js");

// The reader's own tables out of the built module: its key table, and which extended keys it
// acts on.
function moduleTable() {
    const modulePath = process.env.TESSEL_WEB_MODULE ||
        path.join(__dirname, "../../build/bin/tessel-web.wasm");
    const module = new WebAssembly.Module(fs.readFileSync(modulePath));
    const imports = {};
    for (const entry of WebAssembly.Module.imports(module)) {
        imports[entry.module] = imports[entry.module] || {};
        imports[entry.module][entry.name] = () => 0;
    }
    const instance = new WebAssembly.Instance(module, imports);
    return {
        keyTable: { namedKey: instance.exports.tessel_named_key,
            textKey: instance.exports.tessel_text_key },
        readerActsOn: (scanCode) => instance.exports.tessel_reader_key(scanCode) !== 0,
    };
}
const { keyTable, readerActsOn } = moduleTable();

const plain = { shiftKey: false, ctrlKey: false, altKey: false, metaKey: false };
const shift = { shiftKey: true };
const ctrl = { ctrlKey: true };
const alt = { altKey: true };

// [what, event fields, PC codes (null: no code, the browser keeps the key)]
const cases = [
    ["a letter", { key: "a", code: "KeyA" }, [97]],
    ["a capital", { key: "A", code: "KeyA", ...shift }, [65]],
    ["a digit", { key: "1", code: "Digit1" }, [49]],
    ["space", { key: " ", code: "Space" }, [32]],
    ["é as its byte", { key: "é", code: "Quote" }, [130]],
    ["½ as its byte", { key: "½", code: "Digit5" }, [171]],
    ["a character code page 437 lacks", { key: "€", code: "KeyE" }, null],
    ["Enter", { key: "Enter", code: "Enter" }, [13]],
    ["Ctrl-Enter", { key: "Enter", code: "Enter", ...ctrl }, [10]],
    ["Alt-Enter", { key: "Enter", code: "Enter", ...alt }, [0, 28]],
    ["Esc", { key: "Escape", code: "Escape" }, [27]],
    ["Alt-Esc", { key: "Escape", code: "Escape", ...alt }, [0, 1]],
    ["Backspace", { key: "Backspace", code: "Backspace" }, [8]],
    ["Ctrl-Backspace", { key: "Backspace", code: "Backspace", ...ctrl }, [127]],
    ["Alt-Backspace", { key: "Backspace", code: "Backspace", ...alt }, [0, 14]],
    ["Tab", { key: "Tab", code: "Tab" }, [9]],
    ["Shift-Tab", { key: "Tab", code: "Tab", ...shift }, [0, 15]],
    ["Ctrl-Tab", { key: "Tab", code: "Tab", ...ctrl }, [0, 148]],
    ["F1", { key: "F1", code: "F1" }, [0, 59]],
    ["F10", { key: "F10", code: "F10" }, [0, 68]],
    ["Shift-F3", { key: "F3", code: "F3", ...shift }, [0, 86]],
    ["Shift-F5", { key: "F5", code: "F5", ...shift }, [0, 88]],
    ["Ctrl-F10", { key: "F10", code: "F10", ...ctrl }, [0, 103]],
    ["Alt-F1", { key: "F1", code: "F1", ...alt }, [0, 104]],
    ["Alt-F9", { key: "F9", code: "F9", ...alt }, [0, 112]],
    ["F11", { key: "F11", code: "F11" }, [0, 133]],
    ["Alt-F12", { key: "F12", code: "F12", ...alt }, [0, 140]],
    ["Up", { key: "ArrowUp", code: "ArrowUp" }, [0, 72]],
    ["Down", { key: "ArrowDown", code: "ArrowDown" }, [0, 80]],
    ["Shift-Down gives Down", { key: "ArrowDown", code: "ArrowDown", ...shift }, [0, 80]],
    ["Left", { key: "ArrowLeft", code: "ArrowLeft" }, [0, 75]],
    ["Ctrl-Left", { key: "ArrowLeft", code: "ArrowLeft", ...ctrl }, [0, 115]],
    ["Right", { key: "ArrowRight", code: "ArrowRight" }, [0, 77]],
    ["Alt-Up", { key: "ArrowUp", code: "ArrowUp", ...alt }, [0, 152]],
    ["Home", { key: "Home", code: "Home" }, [0, 71]],
    ["Ctrl-Home", { key: "Home", code: "Home", ...ctrl }, [0, 119]],
    ["End", { key: "End", code: "End" }, [0, 79]],
    ["PgUp", { key: "PageUp", code: "PageUp" }, [0, 73]],
    ["PgDn", { key: "PageDown", code: "PageDown" }, [0, 81]],
    ["Ctrl-PgUp", { key: "PageUp", code: "PageUp", ...ctrl }, [0, 132]],
    ["Ctrl-PgDn", { key: "PageDown", code: "PageDown", ...ctrl }, [0, 118]],
    ["Ins", { key: "Insert", code: "Insert" }, [0, 82]],
    ["Del", { key: "Delete", code: "Delete" }, [0, 83]],
    ["Ctrl-Del", { key: "Delete", code: "Delete", ...ctrl }, [0, 147]],
    ["keypad 5 without Num Lock", { key: "Clear", code: "Numpad5" }, [0, 76]],
    ["Alt-1", { key: "1", code: "Digit1", ...alt }, [0, 120]],
    ["Alt-9", { key: "9", code: "Digit9", ...alt }, [0, 128]],
    ["Alt-0", { key: "0", code: "Digit0", ...alt }, [0, 129]],
    ["Alt-1 where the layout gives another character", { key: "¡", code: "Digit1", ...alt }, [0, 120]],
    ["Alt-D", { key: "d", code: "KeyD", ...alt }, [0, 32]],
    ["Alt-Shift-D as Alt-D", { key: "D", code: "KeyD", ...alt, ...shift }, [0, 32]],
    ["Alt-Q", { key: "q", code: "KeyQ", ...alt }, [0, 16]],
    ["Alt-M", { key: "m", code: "KeyM", ...alt }, [0, 50]],
    ["Alt-= and Alt--", { key: "=", code: "Equal", ...alt }, [0, 131]],
    ["Alt-- ", { key: "-", code: "Minus", ...alt }, [0, 130]],
    ["Alt-/", { key: "/", code: "Slash", ...alt }, [0, 53]],
    ["Alt with a key and no place", { key: "x", ...alt }, [0, 45]],
    ["Ctrl-A", { key: "a", code: "KeyA", ...ctrl }, [1]],
    ["Ctrl-Z", { key: "z", code: "KeyZ", ...ctrl }, [26]],
    ["Ctrl-]", { key: "]", code: "BracketRight", ...ctrl }, [29]],
    ["Ctrl-6", { key: "6", code: "Digit6", ...ctrl }, [30]],
    ["Ctrl-1 has no code", { key: "1", code: "Digit1", ...ctrl }, null],
    ["Ctrl with a letter beyond ASCII has no code", { key: "ß", code: "Minus", ...ctrl }, null],
    ["AltGr makes its character", { key: "@", code: "KeyQ", ...ctrl, ...alt }, [64]],
    ["a modifier alone", { key: "Shift", code: "ShiftLeft", ...shift }, null],
    ["a dead key", { key: "Dead", code: "BracketLeft" }, null],
    ["Meta (Command) keys stay the browser's", { key: "c", code: "KeyC", metaKey: true }, null],
    ["F13 has no code", { key: "F13", code: "F13" }, null],
];

test("keyboard events become PC key codes", async (t) => {
    for (const [what, fields, expected] of cases) {
        await t.test(what, () => {
            assert.deepStrictEqual(pcCodesOf({ ...plain, ...fields }, keyTable), expected);
        });
    }
});

// [key, event fields, whether the page takes it]: the reader's own keys are taken, every
// other key goes on to the browser (focus, reload, the address bar, its find).
const taken = [
    ["a letter", { key: "f", code: "KeyF" }, true],
    ["a digit", { key: "3", code: "Digit3" }, true],
    ["space", { key: " ", code: "Space" }, true],
    ["é", { key: "é", code: "Quote" }, true],
    ["Enter", { key: "Enter", code: "Enter" }, true],
    ["Esc", { key: "Escape", code: "Escape" }, true],
    ["Backspace", { key: "Backspace", code: "Backspace" }, true],
    ["F1", { key: "F1", code: "F1" }, true],
    ["Shift-F3", { key: "F3", code: "F3", ...shift }, true],
    ["Shift-F6", { key: "F6", code: "F6", ...shift }, true],
    ["Alt-F1", { key: "F1", code: "F1", ...alt }, true],
    ["Alt-F10", { key: "F10", code: "F10", ...alt }, true],
    ["Ctrl-F10", { key: "F10", code: "F10", ...ctrl }, true],
    ["Up, Down, Left", { key: "ArrowLeft", code: "ArrowLeft" }, true],
    ["PgDn", { key: "PageDown", code: "PageDown" }, true],
    ["Ctrl-PgUp", { key: "PageUp", code: "PageUp", ...ctrl }, true],
    ["Ctrl-PgDn", { key: "PageDown", code: "PageDown", ...ctrl }, true],
    ["Home", { key: "Home", code: "Home" }, true],
    ["Ins", { key: "Insert", code: "Insert" }, true],
    ["Del", { key: "Delete", code: "Delete" }, true],
    ["Alt-0", { key: "0", code: "Digit0", ...alt }, true],
    ["Alt-9", { key: "9", code: "Digit9", ...alt }, true],
    ["Alt-D", { key: "d", code: "KeyD", ...alt }, true],
    ["Tab", { key: "Tab", code: "Tab" }, false],
    ["Shift-Tab", { key: "Tab", code: "Tab", ...shift }, false],
    ["F3", { key: "F3", code: "F3" }, false],
    ["F5", { key: "F5", code: "F5" }, false],
    ["F6", { key: "F6", code: "F6" }, false],
    ["F7", { key: "F7", code: "F7" }, false],
    ["F10", { key: "F10", code: "F10" }, false],
    ["F12", { key: "F12", code: "F12" }, false],
    ["Ctrl-L", { key: "l", code: "KeyL", ...ctrl }, false],
    ["Ctrl-R", { key: "r", code: "KeyR", ...ctrl }, false],
    ["Ctrl-F", { key: "f", code: "KeyF", ...ctrl }, false],
    ["Ctrl-Home", { key: "Home", code: "Home", ...ctrl }, false],
    ["Ctrl-Enter", { key: "Enter", code: "Enter", ...ctrl }, false],
    ["Ctrl-Backspace", { key: "Backspace", code: "Backspace", ...ctrl }, false],
    ["Alt-PgDn (the next volume)", { key: "PageDown", code: "PageDown", ...alt }, true],
    ["Alt-F7 (No, as an answer: its scan code is 'n')", { key: "F7", code: "F7", ...alt }, true],
    ["Alt-PgUp (the previous volume)", { key: "PageUp", code: "PageUp", ...alt }, true],
    ["Alt-Left (back)", { key: "ArrowLeft", code: "ArrowLeft", ...alt }, false],
    ["Alt-F (the browser's menu)", { key: "f", code: "KeyF", ...alt }, false],
    ["Alt-F4", { key: "F4", code: "F4", ...alt }, false],
    ["Alt-Esc", { key: "Escape", code: "Escape", ...alt }, false],
    ["a character code page 437 lacks", { key: "€", code: "KeyE" }, false],
];

test("the page takes only the keys the reader acts on", async (t) => {
    for (const [what, fields, expected] of taken) {
        await t.test(what, () => {
            assert.strictEqual(isReaderKey(pcCodesOf({ ...plain, ...fields }, keyTable),
                readerActsOn), expected);
        });
    }
});
