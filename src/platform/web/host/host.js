// The host of a Tessel book in a web page: runs the reader's module, shows its screen as rows
// of text, turns keys, clicks, the wheel and swipes into PC key codes, and offers the files it
// prints as downloads. The module's waits are asynchronous (asyncify): a wait unwinds the
// module back to here, and the module is rewound into the wait when the key or the time came.
"use strict";

(() => {
    const columns = 80;
    const palette = ["#000000", "#0000aa", "#00aa00", "#00aaaa", "#aa0000", "#aa00aa",
        "#aa5500", "#aaaaaa", "#555555", "#5555ff", "#55ff55", "#55ffff", "#ff5555",
        "#ff55ff", "#ffff55", "#ffffff"];
    const frame = document.getElementById("frame");
    const screenElement = document.getElementById("screen");
    const announcer = document.getElementById("announce");
    const closedLine = document.getElementById("closed");

    // What the tests and benchmarks read: the state ("starting", "waiting", "busy",
    // "closed"), how often the module waited for a key, the bells, the exit code, and when
    // the first screen stood ready (milliseconds from the navigation) and was next painted.
    const page = { state: "starting", waits: 0, bells: 0, exitCode: null, rows: 0,
        rowHeight: 0, firstScreenAt: null, firstFrameAt: null };
    window.tesselPage = page;
    const setState = (state) => {
        page.state = state;
        document.documentElement.dataset.tessel = state;
    };

    function moduleBytes() {
        const text = document.getElementById("tessel-module").textContent.trim();
        const binary = atob(text);
        const bytes = new Uint8Array(binary.length);
        for (let i = 0; i < binary.length; ++i) {
            bytes[i] = binary.charCodeAt(i);
        }
        return bytes;
    }

    function addAttributeStyles() {
        const rules = [];
        for (let a = 0; a < 256; ++a) {
            const name = "a" + a.toString(16).padStart(2, "0");
            rules.push(`.${name}{color:${palette[a & 15]};background:${palette[a >> 4]}}`);
            rules.push(`#screen.blinking .${name}{background:${palette[(a >> 4) & 7]}}`);
        }
        const style = document.createElement("style");
        style.textContent = rules.join("\n");
        document.head.appendChild(style);
    }

    // The screen's size: rows of 80 cells at the font's own height, scaled to the window's
    // width (or smaller, so that 24 rows fit its height); as many rows as the window's height
    // holds, 24..255, fixed for the run.
    const metrics = { width: 0, height: 0, scale: 1, rowHeight: 1 };
    // A row of 80 cells at the present font size: its width and height.
    function measureRow() {
        const probe = document.createElement("div");
        probe.className = "row";
        probe.style.lineHeight = "normal";
        probe.textContent = "\u2588".repeat(columns);
        screenElement.appendChild(probe);
        const box = probe.getBoundingClientRect();
        probe.remove();
        return box;
    }
    function measure() {
        const box = measureRow();
        metrics.width = box.width;
        metrics.height = box.height;
        fit();
    }
    // The font size that makes 80 cells fill the width (glyph widths may round to whole
    // pixels, so it is corrected by what a row then measures), and a whole number of pixels a
    // row so that rows of one colour meet without a seam.
    function fit() {
        // At least 24 rows must fit the window's height too: a wide, low window gets a
        // smaller font rather than a screen cut off.
        const fitsHeight = Math.floor(window.innerHeight / 24 / metrics.height * metrics.width);
        const target = Math.min(document.documentElement.clientWidth, fitsHeight);
        let size = 20 * target / metrics.width;
        for (let i = 0; i < 4; ++i) {
            screenElement.style.fontSize = `${size}px`;
            const width = measureRow().width;
            if (width <= target && width > target - columns / 2) {
                break;
            }
            size *= (width <= target ? target / width : (target - 1) / width);
        }
        metrics.scale = size / 20;
        const rowHeight = Math.max(1, Math.floor(metrics.height * metrics.scale));
        screenElement.style.lineHeight = `${rowHeight}px`;
        metrics.rowHeight = rowHeight;
        page.rowHeight = rowHeight;
        frame.style.height = `${Math.max(page.rows, 1) * rowHeight}px`;
    }
    function rowsOfWindow() {
        const rows = Math.floor(window.innerHeight / metrics.rowHeight);
        return Math.min(255, Math.max(24, rows));
    }

    let glyphs = [];
    let byteOfCharacter = () => -1;
    let instance = null;
    let memory = null;
    let screenAddress = 0;
    let asyncStack = 0;
    let shown = [];           // the cells shown, a row's 160 bytes as a string
    let rowElements = [];
    let lastBottomText = "";

    function bytesToText(bytes) {
        let text = "";
        for (const b of bytes) {
            text += glyphs[b];
        }
        return text;
    }

    // Draws the rows whose cells changed since they were last shown, and the cursor.
    function present() {
        const m = new Uint8Array(memory.buffer, screenAddress, 8 + 255 * columns * 2);
        const rows = m[0];
        const cursorColumn = m[1], cursorRow = m[2], cursorShown = m[3], bright = m[4];
        const block = m[5] < 4 && m[6] >= 6;
        screenElement.classList.toggle("blinking", !bright);
        const cursorKey = cursorShown ? `${cursorColumn},${block}` : "";
        for (let r = 0; r < rows; ++r) {
            const start = 8 + r * columns * 2;
            const cells = m.subarray(start, start + columns * 2);
            const key = String.fromCharCode(...cells) + (cursorShown && cursorRow === r + 1 ? cursorKey : "") + bright;
            if (shown[r] === key) {
                continue;
            }
            shown[r] = key;
            drawRow(rowElements[r], cells, cursorShown && cursorRow === r + 1 ? cursorColumn : 0,
                block, bright);
        }
        announceBottomRow(m, rows);
    }

    function drawRow(element, cells, cursorColumn, block, bright) {
        const fragment = document.createDocumentFragment();
        let c = 0;
        while (c < columns) {
            const attribute = cells[c * 2 + 1];
            let end = c + 1;
            const isCursor = c + 1 === cursorColumn;
            if (!isCursor) {
                while (end < columns && cells[end * 2 + 1] === attribute && end + 1 !== cursorColumn) {
                    ++end;
                }
            }
            const span = document.createElement("span");
            span.className = "a" + attribute.toString(16).padStart(2, "0") +
                (isCursor ? (block ? " cursor block" : " cursor") : "") +
                (!bright && attribute >= 128 ? " blink" : "");
            let text = "";
            for (let i = c; i < end; ++i) {
                text += glyphs[cells[i * 2]];
            }
            span.textContent = text;
            fragment.appendChild(span);
            c = end;
        }
        element.replaceChildren(fragment);
    }

    // Notices, questions and prompts stand on the bottom row in their own attributes
    // (F0h, 1Eh): their text is read out when it changes.
    function announceBottomRow(m, rows) {
        const start = 8 + (rows - 1) * columns * 2;
        let message = false;
        const characters = [];
        for (let c = 0; c < columns; ++c) {
            const attribute = m[start + c * 2 + 1];
            message = message || attribute === 0xf0 || attribute === 0x1e;
            characters.push(m[start + c * 2]);
        }
        const text = message ? bytesToText(characters).trim() : "";
        if (text !== lastBottomText) {
            lastBottomText = text;
            if (text) {
                announcer.textContent = text;
            }
        }
    }

    function buildRows(rows) {
        screenElement.replaceChildren();
        rowElements = [];
        shown = [];
        for (let r = 0; r < rows; ++r) {
            const row = document.createElement("div");
            row.className = "row";
            row.dataset.row = r + 1;
            screenElement.appendChild(row);
            rowElements.push(row);
        }
    }

    // The keys waiting to be read, as PC code bytes, and the wait that a key ends.
    let queue = [];
    let keyWaiter = null;
    function type(codes) {
        if (page.state === "closed" || !codes) {
            return;
        }
        queue.push(...codes);
        if (keyWaiter) {
            const wake = keyWaiter;
            keyWaiter = null;
            wake(queue.shift());
        }
    }

    // The asynchronous waits. A wait started by an import unwinds the module; `run` then
    // hands the wait its wake-up, which rewinds the module into the import with a value.
    let rewinding = false;
    let resumeValue = 0;
    let pendingWait = null;
    let lastYield = 0;
    function wait(start) {
        if (rewinding) {
            instance.exports.asyncify_stop_rewind();
            rewinding = false;
            lastYield = performance.now();
            return resumeValue;
        }
        const words = new Uint32Array(memory.buffer, asyncStack, 2);
        words[0] = asyncStack + 8;
        words[1] = asyncStack + 8 + 64 * 1024;
        instance.exports.asyncify_start_unwind(asyncStack);
        pendingWait = start;
        return 0;
    }
    function resume(value) {
        resumeValue = value;
        rewinding = true;
        instance.exports.asyncify_start_rewind(asyncStack);
        run();
    }
    function run() {
        setState("busy");
        const exitCode = instance.exports.tessel_run();
        if (pendingWait) {
            instance.exports.asyncify_stop_unwind();
            const start = pendingWait;
            pendingWait = null;
            start(resume);
            return;
        }
        close(exitCode);
    }

    const yieldToPage = (wake) => {
        const channel = new MessageChannel();
        channel.port1.onmessage = () => wake();
        channel.port2.postMessage(0);
    };

    function readCharacter() {
        if (!rewinding && queue.length > 0) {
            return queue.shift();
        }
        return wait((wake) => {
            present();
            ++page.waits;
            if (page.firstScreenAt === null) {
                page.firstScreenAt = performance.now();
                requestAnimationFrame(() => { page.firstFrameAt = performance.now(); });
            }
            keyWaiter = wake;
            setState("waiting");
        });
    }
    function keyAvailable() {
        if (!rewinding && (queue.length > 0 || performance.now() - lastYield < 30)) {
            return queue.length > 0 ? 1 : 0;
        }
        return wait((wake) => {
            present();
            yieldToPage(() => wake(queue.length > 0 ? 1 : 0));
        });
    }
    function delay(milliseconds) {
        return wait((wake) => {
            present();
            setTimeout(() => wake(0), milliseconds);
        });
    }

    function bell() {
        ++page.bells;
        screenElement.classList.add("bell");
        setTimeout(() => screenElement.classList.remove("bell"), 100);
    }

    // The colour scheme comes as "#scheme=N" in the page's address: the command line's one
    // argument.
    function argumentText() {
        const parameters = new URLSearchParams(location.hash.slice(1));
        return parameters.has("scheme") ? parameters.get("scheme") : null;
    }
    function copyArgument(address, capacity) {
        const text = argumentText() || "";
        const target = new Uint8Array(memory.buffer, address, capacity);
        let length = 0;
        for (const character of text) {
            const point = character.codePointAt(0);
            const byte = point < 128 ? point : byteOfCharacter(point);
            if (byte > 0 && length < capacity) {
                target[length++] = byte;
            }
        }
        return length;
    }

    // A printed file: its bytes collected and offered as a download under the name typed.
    let download = null;
    function downloadBegin(address, length) {
        const name = bytesToText(new Uint8Array(memory.buffer, address, length)).trim();
        download = { name: name.replace(/[\\/]/g, "_") || "OUTFILE", parts: [] };
    }
    function downloadWrite(address, count) {
        if (download) {
            download.parts.push(new Uint8Array(memory.buffer, address, count).slice());
        }
    }
    function downloadEnd() {
        if (!download) {
            return;
        }
        const blob = new Blob(download.parts, { type: "application/octet-stream" });
        const url = URL.createObjectURL(blob);
        const link = document.createElement("a");
        link.href = url;
        link.download = download.name;
        document.body.appendChild(link);
        link.click();
        link.remove();
        setTimeout(() => URL.revokeObjectURL(url), 60000);
        download = null;
    }

    function importsFor(module) {
        const tessel = {
            screen_at: (address) => { screenAddress = address; },
            rows: () => page.rows,
            key_available: keyAvailable,
            read_character: readCharacter,
            delay,
            bell,
            argument_count: () => (argumentText() === null ? 0 : 1),
            argument: copyArgument,
            download_begin: downloadBegin,
            download_write: downloadWrite,
            download_end: downloadEnd,
        };
        // The C library's system interface: the reader asks it for nothing it needs.
        const system = {};
        for (const entry of WebAssembly.Module.imports(module)) {
            if (entry.module !== "tessel") {
                system[entry.module] = system[entry.module] || {};
                system[entry.module][entry.name] = entry.name === "proc_exit"
                    ? (code) => { throw new Error(`the reader stopped (${code})`); }
                    : () => 52;
            }
        }
        return { ...system, tessel };
    }

    let compiled = null;
    async function start() {
        setState("starting");
        queue = [];
        keyWaiter = null;
        closedLine.hidden = true;
        page.rows = rowsOfWindow();
        fit();
        compiled = compiled || await WebAssembly.compile(moduleBytes());
        instance = await WebAssembly.instantiate(compiled, importsFor(compiled));
        memory = instance.exports.memory;
        if (instance.exports._initialize) {
            instance.exports._initialize();
        }
        if (glyphs.length === 0) {
            for (let b = 0; b < 256; ++b) {
                glyphs.push(String.fromCodePoint(instance.exports.tessel_glyph(b)));
            }
            const reader = instance;
            byteOfCharacter = (point) => reader.exports.tessel_byte_of_glyph(point);
        }
        asyncStack = instance.exports.tessel_async_stack();
        buildRows(page.rows);
        lastYield = performance.now();
        run();
        screenElement.focus();
    }

    // Esc has ended the program: the last screen stays, with one line to open the book again.
    function close(exitCode) {
        present();
        page.exitCode = exitCode;
        setState("closed");
        closedLine.hidden = false;
    }

    // Keyboard: the same PC codes as the terminal gives; a key with none stays the browser's.
    window.addEventListener("keydown", (event) => {
        if (page.state === "closed" || event.isComposing) {
            return;
        }
        const copying = (event.ctrlKey && (event.key === "c" || event.key === "Insert")) &&
            String(window.getSelection()).length > 0;
        if (copying) {
            return;
        }
        const codes = tesselKeys.pcCodesOf(event, byteOfCharacter);
        if (codes) {
            event.preventDefault();
            type(codes);
        }
    });

    // Pointer: a hint of the command bar sends the key it names; a digit in the text window
    // sends that digit, as the link label's key does.
    const up = 24, down = 25;
    function hintsOfBar() {
        return [["<F>ind", [70]], ["<R>epeat", [82]], ["<P>rint", [80]], ["F1: Help", [0, 59]],
            [glyphs[up], [0, 72]], [glyphs[down], [0, 80]], ["PgUp", [0, 73]], ["Dn", [0, 81]],
            ["Hm", [0, 71]], ["End", [0, 79]], ["Esc: quit", [27]]];
    }
    function keyOfHint(text, column) {
        if (!text.includes("Esc: quit")) {
            return null;
        }
        for (const [hint, codes] of hintsOfBar()) {
            for (let at = text.indexOf(hint); at >= 0; at = text.indexOf(hint, at + 1)) {
                if (column > at && column <= at + hint.length) {
                    return codes;
                }
            }
        }
        return null;
    }
    screenElement.addEventListener("click", (event) => {
        if (page.state === "closed" || String(window.getSelection()).length > 0) {
            return;
        }
        const row = event.target.closest(".row");
        if (!row) {
            return;
        }
        const box = screenElement.getBoundingClientRect();
        const column = Math.floor((event.clientX - box.left) / (box.width / columns)) + 1;
        const rowNumber = Number(row.dataset.row);
        const text = row.textContent;
        if (rowNumber === page.rows) {
            type(keyOfHint(text, column));
        } else if (rowNumber > 1 && column >= 1 && column <= columns) {
            const character = text[column - 1];
            if (character >= "1" && character <= "9") {
                type([character.charCodeAt(0)]);
            }
        }
    });

    // The wheel and a swipe step line by line.
    let wheelRest = 0;
    window.addEventListener("wheel", (event) => {
        if (page.state === "closed") {
            return;
        }
        event.preventDefault();
        const lineHeight = metrics.rowHeight;
        wheelRest += event.deltaMode === 1 ? event.deltaY * lineHeight : event.deltaY;
        const steps = Math.trunc(wheelRest / lineHeight);
        wheelRest -= steps * lineHeight;
        for (let i = 0; i < Math.min(Math.abs(steps), 10); ++i) {
            type(steps > 0 ? [0, 80] : [0, 72]);
        }
    }, { passive: false });
    let touchY = null;
    window.addEventListener("touchstart", (event) => {
        touchY = event.touches.length === 1 ? event.touches[0].clientY : null;
    }, { passive: true });
    window.addEventListener("touchmove", (event) => {
        if (touchY === null || page.state === "closed") {
            return;
        }
        const lineHeight = metrics.rowHeight;
        const moved = touchY - event.touches[0].clientY;
        const steps = Math.trunc(moved / lineHeight);
        if (steps !== 0) {
            event.preventDefault();
            touchY -= steps * lineHeight;
            for (let i = 0; i < Math.min(Math.abs(steps), 10); ++i) {
                type(steps > 0 ? [0, 80] : [0, 72]);
            }
        }
    }, { passive: false });

    window.addEventListener("resize", fit);
    document.getElementById("reopen").addEventListener("click", () => { start(); });

    addAttributeStyles();
    measure();
    start().catch((error) => {
        screenElement.textContent = `This book cannot be shown here: ${error.message}`;
        setState("closed");
    });
})();
