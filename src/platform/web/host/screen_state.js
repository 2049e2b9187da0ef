// What the reader's screen shows, read from its cells: the message line's notice, question or
// prompt and the answers it offers, the help screen, or the page being read with the first
// line shown and the bar's line number. The page's announcements, its pointer and its
// on-screen keys all go by this one reading.
"use strict";

const tesselScreenState = (() => {
    // The message line's own attributes: they do not follow the colour scheme.
    const noticeAttribute = 0xf0;
    const promptAttribute = 0x1e;
    const fieldAttribute = 0x1f;
    const columns = 80;

    const trimmed = (characters) => characters.join("").trim();

    // The answers a message offers, each with the PC codes it sends and its columns (1-based,
    // inclusive) on the message line: "(Y/N)" gives Y and N, "<P>rinter" gives P.
    function answersOf(text) {
        const answers = [];
        const question = text.lastIndexOf("(Y/N)");
        if (question >= 0) {
            answers.push({ label: "Yes", codes: [89], from: question + 2, to: question + 2 });
            answers.push({ label: "No", codes: [78], from: question + 4, to: question + 4 });
            return answers;
        }
        for (const choice of text.matchAll(/<([A-Z0-9])>([A-Za-z]*)/g)) {
            answers.push({ label: choice[1] + choice[2].toLowerCase(),
                codes: [choice[1].charCodeAt(0)], from: choice.index + 1,
                to: choice.index + choice[0].length });
        }
        return answers;
    }

    // `row(r)` gives row r (1-based) as { characters: 80 glyphs, attributes: 80 bytes };
    // `cursorRow` is the row of the cursor when it is shown, else 0.
    function readScreen(rows, row, cursorRow) {
        const bottom = row(rows);
        const state = { kind: "other", message: "", field: "", fieldWidth: 0, answers: [],
            line: 0, firstLine: "" };
        const barText = bottom.characters.join("");
        const barShown = /^ (More\.\.| End   )/.test(barText) && barText.includes("Esc: quit");
        if (!barShown) {
            // The message line is the run of cells from column 1 in its own attributes; what
            // stands to its right is what the command bar left.
            let end = 0;
            while (end < columns && bottom.attributes[end] !== fieldAttribute &&
                   (bottom.attributes[end] === noticeAttribute ||
                    bottom.attributes[end] === promptAttribute)) {
                ++end;
            }
            let fieldEnd = end;
            while (fieldEnd < columns && bottom.attributes[fieldEnd] === fieldAttribute) {
                ++fieldEnd;
            }
            const text = trimmed(bottom.characters.slice(0, end));
            state.field = trimmed(bottom.characters.slice(end, fieldEnd));
            state.fieldWidth = fieldEnd - end;
            if (end === 0) {
                state.kind = state.field ? "busy" : "other"; // "Searching . . ."
                state.message = state.field;
                return state;
            }
            state.message = text;
            if (bottom.attributes[0] === noticeAttribute) {
                state.kind = "notice";
            } else if (cursorRow === rows) {
                state.kind = "prompt";
            } else {
                state.answers = answersOf(bottom.characters.slice(0, end).join(""));
                state.kind = state.answers.length > 0
                    ? (state.answers[0].label === "Yes" ? "question" : "choice") : "busy";
            }
            return state;
        }
        state.line = Number(barText.slice(75, 79));
        const heading = rows >= 22 ? row(4).characters.slice(35, 43).join("") : "";
        if (heading === "- Help -") {
            state.kind = "help";
            state.message = "Help";
            return state;
        }
        state.kind = "reading";
        for (let r = 2; r < rows && !state.firstLine; ++r) {
            state.firstLine = trimmed(row(r).characters);
        }
        return state;
    }

    return { readScreen, answersOf };
})();

if (typeof module !== "undefined") {
    module.exports = tesselScreenState;
}
