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
    const status = document.getElementById("status");
    const closedPanel = document.getElementById("closed");
    const closedMessage = document.getElementById("closed-message");
    const reopenButton = document.getElementById("reopen");
    const tooSmallPanel = document.getElementById("small");
    const tooSmallLine = document.getElementById("small-line");
    const tooSmallHint = document.getElementById("small-hint");
    const keyRow = document.getElementById("keys");
    const keyButtons = document.getElementById("key-buttons");
    const keyText = document.getElementById("key-text");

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

    // The screen's size. Rows of 80 cells at the font's own height, scaled to the frame's width
    // (or smaller, so that the rows fit the window's height); as many rows as the window's
    // height holds at that size but no row under 12 CSS px, 24..255, fixed for the run. Where
    // 80 columns or 24 rows do not fit at 12 px, the page says so, as the terminal does, and
    // offers to read it scrolling sideways (and on a phone, to turn it).
    const fewestRows = 24;
    const mostRows = 255;
    const smallestRowHeight = 12;
    const metrics = { width: 0, height: 0, scale: 1, rowHeight: 1, tooSmall: false,
        scrollingAccepted: false };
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
        screenElement.style.fontSize = "20px";
        const box = measureRow();
        metrics.width = box.width;
        metrics.height = box.height;
    }
    // The room the screen has: the frame's own width (without a scrollbar) and the window's
    // height less the on-screen keys.
    function room() {
        const keysHeight = keyRow.hidden ? 0 : keyRow.getBoundingClientRect().height;
        return { width: frame.getBoundingClientRect().width,
            height: Math.max(0, window.innerHeight - keysHeight) };
    }
    // The width of 80 cells whose rows are `rowHeight` high.
    const widthOfRows = (rowHeight) => rowHeight / metrics.height * metrics.width;
    // The font size that makes 80 cells fill the width and the page's rows fit the height
    // (glyph widths may round to whole pixels, so it is corrected by what a row then
    // measures), and a whole number of pixels a row so that rows of one colour meet without a
    // seam.
    function fit() {
        const { width, height } = room();
        const rows = Math.max(page.rows, fewestRows);
        const smallest = widthOfRows(smallestRowHeight);
        // Too small when 80 columns or 24 rows of the smallest size do not fit. A window made
        // shorter than a run's rows at that size still shows them all, smaller, so that the
        // bar stays in the window.
        metrics.tooSmall = width < smallest || height < fewestRows * smallestRowHeight;
        const target = metrics.tooSmall ? Math.ceil(smallest)
            : Math.min(width, widthOfRows(Math.floor(height / rows)));
        let size = 20 * target / metrics.width;
        for (let i = 0; i < 4; ++i) {
            screenElement.style.fontSize = `${size}px`;
            const rowWidth = measureRow().width;
            if (rowWidth <= target && rowWidth > target - columns / 2) {
                break;
            }
            size *= (rowWidth <= target ? target / rowWidth : (target - 1) / rowWidth);
        }
        metrics.scale = size / 20;
        let rowHeight = Math.max(1, Math.floor(metrics.height * metrics.scale));
        if (metrics.tooSmall) {
            rowHeight = Math.max(rowHeight, smallestRowHeight);
        }
        screenElement.style.lineHeight = `${rowHeight}px`;
        metrics.rowHeight = rowHeight;
        page.rowHeight = rowHeight;
        document.documentElement.classList.toggle("scrolling", metrics.tooSmall);
        frame.style.height = `${rows * rowHeight}px`;
        const scrollbar = frame.offsetHeight - frame.clientHeight;
        if (scrollbar > 0) {
            frame.style.height = `${rows * rowHeight + scrollbar}px`;
        }
        showTooSmall(width, height);
    }
    // The rows a new run gets: the height of a row fitted for the fewest rows, as the font
    // then measures, no smaller than the smallest legible one.
    function rowsOfWindow() {
        page.rows = fewestRows;
        fit();
        const rowHeight = Math.max(smallestRowHeight, metrics.rowHeight);
        return Math.min(mostRows, Math.max(fewestRows, Math.floor(room().height / rowHeight)));
    }
    // The terminal's line for a screen too small, with the window's size in cells of the
    // smallest legible size.
    function showTooSmall(width, height) {
        const shown = metrics.tooSmall && !metrics.scrollingAccepted && page.state !== "closed";
        if (shown) {
            const cell = widthOfRows(smallestRowHeight) / columns;
            tooSmallLine.textContent = `The window is ${Math.floor(width / cell)}x` +
                `${Math.floor(height / smallestRowHeight)}; the reader needs at least ` +
                `${columns} columns and ${fewestRows} rows.`;
            tooSmallHint.hidden = !touchScreen() || window.innerWidth > window.innerHeight;
        }
        if (shown !== !tooSmallPanel.hidden) {
            tooSmallPanel.hidden = !shown;
            if (shown) {
                document.getElementById("scroll-sideways").focus();
            }
        }
        if (!metrics.tooSmall) {
            metrics.scrollingAccepted = false;
        }
    }

    // The glyphs: the module's own table from byte to character and back, taken once; every
    // text the host shows or reads goes through these two.
    let glyphs = [];
    let byteOfCharacter = () => -1;
    // And the module's key table (the PC codes of keys) and which extended keys the reader
    // acts on, from the module too.
    let keyTable = { namedKey: () => -1, textKey: () => -1 };
    let readerActsOn = () => false;
    function takeGlyphs(reader) {
        if (glyphs.length > 0) {
            return;
        }
        for (let b = 0; b < 256; ++b) {
            glyphs.push(String.fromCodePoint(reader.exports.tessel_glyph(b)));
        }
        byteOfCharacter = (point) => reader.exports.tessel_byte_of_glyph(point);
        keyTable = { namedKey: reader.exports.tessel_named_key,
            textKey: reader.exports.tessel_text_key };
        readerActsOn = (scanCode) => reader.exports.tessel_reader_key(scanCode) !== 0;
    }
    let instance = null;
    let memory = null;
    let screenAddress = 0;
    let asyncStack = 0;
    let shown = [];           // the cells shown, a row's 160 bytes as a string
    let rowElements = [];
    let screenState = { kind: "other", message: "", field: "", fieldWidth: 0, answers: [],
        line: 0, firstLine: "" };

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
        const row = (r) => {
            const start = 8 + (r - 1) * columns * 2;
            const characters = [];
            const attributes = [];
            for (let c = 0; c < columns; ++c) {
                characters.push(glyphs[m[start + c * 2]]);
                attributes.push(m[start + c * 2 + 1]);
            }
            return { characters, attributes };
        };
        screenState = tesselScreenState.readScreen(rows, row, cursorShown ? cursorRow : 0);
        announce(screenState);
        showKeys(screenState);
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

    // What is read out: notices, questions and prompts at once, each once and only the text
    // the message line wrote; page moves politely, as the first line shown and the bar's line
    // number, once the page has stood still for a moment; the help screen by its title.
    const spoken = { message: "", page: "", timer: 0 };
    function say(element, text) {
        if (element.textContent === text) {
            element.textContent = "";
        }
        element.textContent = text;
    }
    function announce(state) {
        const message = ["notice", "question", "choice", "prompt", "busy"].includes(state.kind)
            ? `${state.kind}:${state.message}` : "";
        if (message !== spoken.message) {
            spoken.message = message;
            if (message && state.message) {
                say(announcer, state.kind === "prompt" && state.field
                    ? `${state.message} ${state.field}` : state.message);
            }
        }
        let pageText = "";
        if (state.kind === "reading") {
            pageText = `${state.firstLine ? state.firstLine + ". " : ""}Line ${state.line}`;
        } else if (state.kind === "help") {
            pageText = state.message;
        }
        if (pageText && pageText !== spoken.page) {
            spoken.page = pageText;
            clearTimeout(spoken.timer);
            spoken.timer = setTimeout(() => say(status, pageText), 150);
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
        closedPanel.hidden = true;
        keyRow.hidden = !keysWanted();
        page.rows = rowsOfWindow();
        fit();
        compiled = compiled || await WebAssembly.compile(moduleBytes());
        instance = await WebAssembly.instantiate(compiled, importsFor(compiled));
        memory = instance.exports.memory;
        if (instance.exports._initialize) {
            instance.exports._initialize();
        }
        takeGlyphs(instance);
        asyncStack = instance.exports.tessel_async_stack();
        buildRows(page.rows);
        lastYield = performance.now();
        run();
        if (page.state !== "closed" && tooSmallPanel.hidden) {
            screenElement.focus();
        }
    }

    // The book is closed (Esc, or a command line it refused, or a page that cannot run it):
    // the last screen stays, and a box in the middle of the window says so, with the message
    // the reader wrote, and offers to open the book again.
    function showClosed(message) {
        setState("closed");
        closedMessage.textContent = message;
        closedMessage.hidden = !message;
        closedPanel.hidden = false;
        tooSmallPanel.hidden = true;
        keyRow.hidden = true;
        reopenButton.focus();
    }
    function close(exitCode) {
        present();
        page.exitCode = exitCode;
        const written = rowElements.map((row) => row.textContent.trim()).filter((t) => t);
        showClosed(written.join(" "));
    }

    // Keyboard: the same PC codes as the terminal gives, taken only for the keys the reader
    // acts on; every other key stays the browser's (Tab, F5, Ctrl-L, Ctrl-F...). Keys typed
    // into the page's own field and buttons are theirs.
    window.addEventListener("keydown", (event) => {
        if (page.state === "closed" || event.isComposing) {
            return;
        }
        const target = event.target;
        if (target instanceof HTMLInputElement || (target instanceof HTMLButtonElement &&
            (event.key === "Enter" || event.key === " "))) {
            return;
        }
        const codes = tesselKeys.pcCodesOf(event, keyTable);
        if (tesselKeys.isReaderKey(codes, readerActsOn)) {
            event.preventDefault();
            type(codes);
        }
    });

    // Pointer. While the page is read: a hint of the command bar sends the key it names, and
    // a link label in the text window its digit. During a question or a prompt only its own
    // answers act; a click on the help screen closes it.
    const up = 24, down = 25;
    function hintsOfBar() {
        return [["<F>ind", [70]], ["<R>epeat", [82]], ["<P>rint", [80]], ["F1: Help", [0, 59]],
            [glyphs[up], [0, 72]], [glyphs[down], [0, 80]], ["PgUp", [0, 73]], ["Dn", [0, 81]],
            ["Hm", [0, 71]], ["End", [0, 79]], ["Esc: quit", [27]]];
    }
    function keyOfHint(text, column) {
        for (const [hint, codes] of hintsOfBar()) {
            for (let at = text.indexOf(hint); at >= 0; at = text.indexOf(hint, at + 1)) {
                if (column > at && column <= at + hint.length) {
                    return codes;
                }
            }
        }
        return null;
    }
    function keyOfClick(rowNumber, column, text) {
        const state = screenState;
        if (state.kind === "question" || state.kind === "choice") {
            const answer = state.answers.find((a) => column >= a.from && column <= a.to);
            return rowNumber === page.rows && answer ? answer.codes : null;
        }
        if (state.kind === "help") {
            return [27];
        }
        if (state.kind !== "reading" || column < 1 || column > columns) {
            return null;
        }
        if (rowNumber === page.rows) {
            return keyOfHint(text, column);
        }
        const character = [...text][column - 1];
        const line = state.line - page.rows + rowNumber + 1;
        if (rowNumber > 1 && character >= "1" && character <= "9" && line >= 1 &&
            instance.exports.tessel_link_label_at(line, column)) {
            return [character.charCodeAt(0)];
        }
        return null;
    }
    screenElement.addEventListener("click", (event) => {
        if (page.state === "closed" || String(window.getSelection()).length > 0) {
            return;
        }
        // The cell from the click's place: a captured touch clicks on the screen itself.
        const box = screenElement.getBoundingClientRect();
        const column = Math.floor((event.clientX - box.left) / (box.width / columns)) + 1;
        const rowNumber = Math.floor((event.clientY - box.top) / metrics.rowHeight) + 1;
        if (rowNumber >= 1 && rowNumber <= rowElements.length) {
            type(keyOfClick(rowNumber, column, rowElements[rowNumber - 1].textContent));
        }
    });

    // The wheel and a swipe step line by line: one line for each row's height moved. With
    // Ctrl the wheel is the browser's zoom.
    const lineSteps = { rest: 0 };
    function stepLines(pixels) {
        const lineHeight = metrics.rowHeight;
        lineSteps.rest += pixels;
        const steps = Math.trunc(lineSteps.rest / lineHeight);
        lineSteps.rest -= steps * lineHeight;
        // Keys queued ahead are capped, so that a long flick does not run on after it ends.
        for (let i = 0; i < Math.abs(steps) && queue.length < 64; ++i) {
            type(steps > 0 ? [0, 80] : [0, 72]);
        }
    }
    window.addEventListener("wheel", (event) => {
        if (page.state === "closed" || event.ctrlKey) {
            return;
        }
        event.preventDefault();
        stepLines(event.deltaMode === 1 ? event.deltaY * metrics.rowHeight : event.deltaY);
    }, { passive: false });

    // Touch: pointer events on the screen itself (its rows are redrawn under the finger, the
    // screen stays), captured so that a swipe is followed wherever it goes; a flick runs on,
    // slowing down, after the finger has left.
    const swipe = { id: null, y: 0, moves: [], flick: 0 };
    screenElement.addEventListener("pointerdown", (event) => {
        if (event.pointerType === "mouse" || page.state === "closed") {
            return;
        }
        cancelAnimationFrame(swipe.flick);
        swipe.id = event.pointerId;
        swipe.y = event.clientY;
        swipe.moves = [{ y: event.clientY, at: event.timeStamp }];
        lineSteps.rest = 0;
        screenElement.setPointerCapture(event.pointerId);
    });
    screenElement.addEventListener("pointermove", (event) => {
        if (event.pointerId !== swipe.id || page.state === "closed") {
            return;
        }
        stepLines(swipe.y - event.clientY);
        swipe.y = event.clientY;
        swipe.moves.push({ y: event.clientY, at: event.timeStamp });
        swipe.moves = swipe.moves.filter((m) => event.timeStamp - m.at <= 100);
    });
    const endSwipe = (event) => {
        if (event.pointerId !== swipe.id) {
            return;
        }
        swipe.id = null;
        const recent = swipe.moves.filter((m) => event.timeStamp - m.at <= 100);
        if (event.type !== "pointerup" || recent.length < 2) {
            return;
        }
        const first = recent[0], last = recent[recent.length - 1];
        let speed = (first.y - last.y) / Math.max(1, last.at - first.at); // px a millisecond
        if (Math.abs(speed) < 0.5) {
            return;
        }
        let then = performance.now();
        const run = (now) => {
            stepLines(speed * (now - then));
            speed *= Math.pow(0.995, now - then);
            then = now;
            if (Math.abs(speed) > 0.05 && page.state !== "closed") {
                swipe.flick = requestAnimationFrame(run);
            }
        };
        swipe.flick = requestAnimationFrame(run);
    };
    screenElement.addEventListener("pointerup", endSwipe);
    screenElement.addEventListener("pointercancel", endSwipe);

    // On touch screens and in narrow windows, a row of the keys the screen asks for: while
    // reading, the commands of the bar; at a question or a choice, its answers; at a prompt,
    // a text field of the page's own (so that a phone opens its keyboard) whose text goes to
    // the reader's line editor as keys, with Enter and Esc.
    function touchScreen() {
        return navigator.maxTouchPoints > 0 || window.matchMedia("(any-pointer: coarse)").matches;
    }
    function keysWanted() {
        return touchScreen() || window.innerWidth < 640;
    }
    const esc = { label: "Esc", codes: [27] };
    function keysOf(state) {
        switch (state.kind) {
        case "reading": {
            const keys = [{ label: "Find", codes: [70] }, { label: "Repeat", codes: [82] }];
            if (rowElements.length && rowElements[page.rows - 1].textContent.includes("<P>rint")) {
                keys.push({ label: "Print", codes: [80] });
            }
            keys.push({ label: "Help", codes: [0, 59] }, { label: "Page up", codes: [0, 73] },
                { label: "Page down", codes: [0, 81] });
            return keys;
        }
        case "help":
            return [{ label: "Close help", codes: [27] }];
        case "question":
            return state.answers;
        case "choice":
            return [...state.answers, esc];
        case "prompt":
            return [{ label: "Enter", codes: null }, esc];
        case "busy":
            return state.message.includes("Esc") ? [esc] : [];
        default:
            return [];
        }
    }
    let keysShown = "";
    function showKeys(state) {
        if (keyRow.hidden) {
            return;
        }
        const keys = keysOf(state);
        const prompt = state.kind === "prompt";
        const shownNow = JSON.stringify([state.kind, state.message, keys.map((k) => k.label)]);
        if (shownNow === keysShown) {
            return;
        }
        keysShown = shownNow;
        keyButtons.replaceChildren(...keys.map((key) => {
            const button = document.createElement("button");
            button.type = key.codes ? "button" : "submit";
            button.textContent = key.label;
            if (key.codes) {
                button.addEventListener("click", () => type(key.codes));
            }
            return button;
        }));
        const wasPrompt = !keyText.hidden;
        keyText.hidden = !prompt;
        if (prompt) {
            keyText.value = "";
            keyText.setAttribute("aria-label", state.message);
            keyText.maxLength = Math.max(1, state.fieldWidth);
            keyText.focus();
        } else if (wasPrompt) {
            screenElement.focus();
        }
    }
    // The field's text, as the keys that type it, then Enter: a first character replaces the
    // reader's initial text, and an empty field keeps it.
    keyRow.addEventListener("submit", (event) => {
        event.preventDefault();
        if (keyText.hidden) {
            return;
        }
        const codes = [];
        for (const character of keyText.value) {
            const code = tesselKeys.pcCodesOf({ key: character }, keyTable);
            if (code && code[0] >= 32) {
                codes.push(...code);
            }
        }
        keyText.value = "";
        type([...codes, 13]);
    });

    // The screen's size follows the frame's box and the window's height at every change.
    const refit = () => {
        const hidden = page.state === "closed" || !keysWanted();
        if (hidden !== keyRow.hidden) {
            keyRow.hidden = hidden;
            keysShown = "";
            showKeys(screenState);
        }
        fit();
    };
    new ResizeObserver(refit).observe(frame);
    window.addEventListener("resize", refit);
    document.getElementById("scroll-sideways").addEventListener("click", () => {
        metrics.scrollingAccepted = true;
        tooSmallPanel.hidden = true;
        screenElement.focus();
    });
    reopenButton.addEventListener("click", () => { start(); });
    // A browser that refuses the page's code by its Content-Security-Policy says why.
    document.addEventListener("securitypolicyviolation", (event) => {
        if (!event.violatedDirective.startsWith("script-src")) {
            return;
        }
        showClosed(`This browser refused part of the book (${event.violatedDirective}); ` +
            "a browser of 2022 or later reads it.");
    });

    screenElement.setAttribute("aria-label", document.title);
    addAttributeStyles();
    measure();
    start().catch((error) => {
        showClosed(`This book cannot be shown here: ${error.message}`);
    });
})();
