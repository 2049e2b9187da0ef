// The host's reading of the screen: what the message line says and offers, the help screen,
// and the page's place, from the cells alone.
"use strict";

const test = require("node:test");
const assert = require("node:assert");
const { readScreen } = require("../../src/platform/web/host/screen_state.js");

const rows = 25;
const bar = " More.. <P>rint, <F>ind, <R>epeat, F1: Help, \u2191/\u2193,PgUp/Dn,Hm/End, Esc: quit   23 ";

// A screen of 25 rows: `bottom` is [[text, attribute], ...] written over the bar from
// column 1; `lines` are the text window's rows from row 2.
function screen({ bottom = [], lines = [], help = false }) {
    const cells = Array.from({ length: rows }, () => ({
        characters: Array(80).fill(" "), attributes: Array(80).fill(0x07) }));
    const write = (row, column, text, attribute) => {
        [...text].forEach((character, i) => {
            cells[row - 1].characters[column - 1 + i] = character;
            cells[row - 1].attributes[column - 1 + i] = attribute;
        });
    };
    write(rows, 1, bar, 0x70);
    let column = 1;
    for (const [text, attribute] of bottom) {
        write(rows, column, text, attribute);
        column += text.length;
    }
    lines.forEach((text, i) => write(i + 2, 1, text, 0x07));
    if (help) {
        write(4, 36, "- Help -", 0x1e);
    }
    return (r) => cells[r - 1];
}

// [what, screen, cursor row, expected fields of the reading]
const cases = [
    ["the page being read", { lines: ["", "  Contents"] }, 0,
        { kind: "reading", line: 23, firstLine: "Contents", message: "" }],
    ["the help screen by its title", { help: true }, 0, { kind: "help", message: "Help" }],
    ["a notice without the bar's leftovers", { bottom: [["    NOT FOUND  ", 0xf0]] }, 0,
        { kind: "notice", message: "NOT FOUND", answers: [] }],
    ["a question and its two answers",
        { bottom: [["Pause after each page ? (Y/N) ", 0x1e]] }, 0,
        { kind: "question", message: "Pause after each page ? (Y/N)", answers: [
            { label: "Yes", codes: [89], from: 26, to: 26 },
            { label: "No", codes: [78], from: 28, to: 28 }] }],
    ["a choice of the print dialog", { bottom: [["Send to <P>rinter or <F>ile ? ", 0x1e]] }, 0,
        { kind: "choice", message: "Send to <P>rinter or <F>ile ?", answers: [
            { label: "Printer", codes: [80], from: 9, to: 17 },
            { label: "File", codes: [70], from: 22, to: 27 }] }],
    ["a prompt with its field and cursor",
        { bottom: [["Find: ", 0x1e], ["colour".padEnd(28), 0x1f]] }, 25,
        { kind: "prompt", message: "Find:", field: "colour", fieldWidth: 28 }],
    ["the printing banner", { bottom: [["  PRINTING (press Esc to cancel)  ", 0x1e]] }, 0,
        { kind: "busy", message: "PRINTING (press Esc to cancel)" }],
    ["a search under way", { bottom: [["Searching . . . ", 0x1f]] }, 0,
        { kind: "busy", message: "Searching . . ." }],
];

test("the screen read as the page's pointer, keys and announcements see it", async (t) => {
    for (const [what, cells, cursorRow, expected] of cases) {
        await t.test(what, () => {
            const state = readScreen(rows, screen(cells), cursorRow);
            for (const [field, value] of Object.entries(expected)) {
                assert.deepStrictEqual(state[field], value, field);
            }
        });
    }
});
