// The book in a web page, in headless Chromium: the page's screen (characters and attributes
// read from the page's rows) against the terminal reader's screen in tmux for the same book
// and the same keys; the pointer; printing; Esc and opening the book again.
"use strict";

const test = require("node:test");
const assert = require("node:assert");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const http = require("node:http");
const { execFileSync } = require("node:child_process");

const bin = process.env.TESSEL_BIN || path.join(__dirname, "../../build/bin");
const artefacts = process.env.TESSEL_WEB_ARTEFACTS || path.join(bin, "..", "web-artefacts");
const chromium = process.env.TESSEL_CHROMIUM || "/usr/bin/chromium";
const guide = path.join(__dirname, "../../docs/guide.tsl");
const work = fs.mkdtempSync(path.join(os.tmpdir(), "tessel-web-"));
const rows = 25;

let puppeteer = null;
try {
    puppeteer = require("puppeteer-core");
} catch (error) {
    puppeteer = null;
}

// --- The terminal reader in tmux ---------------------------------------------------------

const ansiToPc = [0, 4, 2, 6, 1, 5, 3, 7];
let sessions = 0;

// The pane's cells: `text` (80 glyphs a row) and `attributes` (80 PC attributes a row).
function parsePane(capture) {
    const lines = capture.split("\n").slice(0, rows);
    let fg = 7, bg = 0, bold = false;
    return lines.map((line) => {
        let text = "";
        const attributes = [];
        for (let i = 0; i < line.length;) {
            if (line[i] === "\x1b") {
                const end = line.indexOf("m", i);
                const codes = line.slice(i + 2, end).split(";").map(Number);
                for (let k = 0; k < codes.length; ++k) {
                    const c = codes[k];
                    if (c === 0) { fg = 7; bg = 0; bold = false; }
                    else if (c === 1) { bold = true; }
                    else if (c === 22) { bold = false; }
                    else if (c >= 30 && c <= 37) { fg = ansiToPc[c - 30]; }
                    else if (c >= 90 && c <= 97) { fg = ansiToPc[c - 90] + 8; }
                    else if (c === 39) { fg = 7; }
                    else if (c >= 40 && c <= 47) { bg = ansiToPc[c - 40]; }
                    else if (c >= 100 && c <= 107) { bg = ansiToPc[c - 100] + 8; }
                    else if (c === 49) { bg = 0; }
                    else if ((c === 38 || c === 48) && codes[k + 1] === 5) {
                        const n = codes[k + 2];
                        const pc = n < 16 ? ansiToPc[n & 7] + (n & 8) : 7;
                        if (c === 38) { fg = pc; } else { bg = pc; }
                        k += 2;
                    }
                }
                i = end + 1;
                continue;
            }
            const character = String.fromCodePoint(line.codePointAt(i));
            i += character.length;
            text += character;
            attributes.push(((bold && fg < 8) ? fg + 8 : fg) + 16 * bg);
        }
        return { text, attributes };
    });
}

class Terminal {
    constructor(book, args = []) {
        this.socket = `tessel-web-${process.pid}-${++sessions}`;
        this.folder = fs.mkdtempSync(path.join(work, "terminal-"));
        const command = [book, ...args].map((a) => `'${a}'`).join(" ");
        this.tmux("new-session", "-d", "-x", "80", "-y", String(rows), "-c", this.folder,
            "-e", "LANG=C.UTF-8", "-e", "LC_ALL=C.UTF-8", command);
    }
    tmux(...args) {
        return execFileSync("tmux", ["-L", this.socket, "-f", "/dev/null", ...args],
            { encoding: "utf8" });
    }
    capture() { return this.tmux("capture-pane", "-p", "-e", "-N"); }
    // The screen once it has not changed for 0.3 s (at most 10 s), and shows `text` if given.
    async screen(text = "") {
        let last = null, same = 0;
        for (let i = 0; i < 200; ++i) {
            const now = this.capture();
            same = now === last ? same + 1 : 0;
            if (same >= 6 && now.includes(text)) {
                return parsePane(now);
            }
            last = now;
            await new Promise((r) => setTimeout(r, 50));
        }
        throw new Error(`the terminal's screen did not settle on "${text}"`);
    }
    keys(...keys) { this.tmux("send-keys", ...keys); }
    text(literal) { this.tmux("send-keys", "-l", literal); }
    close() {
        try { this.tmux("kill-server"); } catch (error) { /* already gone */ }
    }
}

// --- The page in Chromium --------------------------------------------------------------

// The browsers the test reads the page in: Debian's Chromium over the DevTools protocol, and
// Firefox ESR over WebDriver BiDi where it is installed.
const firefox = process.env.TESSEL_FIREFOX || "/usr/bin/firefox-esr";
const engines = [{ name: "Chromium", executable: chromium },
    { name: "Firefox", executable: firefox, browser: "firefox" }];

async function launch(engine) {
    const profile = fs.mkdtempSync(path.join(work, "profile-"));
    if (engine.browser === "firefox") {
        return puppeteer.launch({ browser: "firefox", executablePath: engine.executable,
            headless: true, userDataDir: profile, timeout: 30000, protocolTimeout: 20000 });
    }
    const args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
        "--disable-background-networking", "--disable-component-update", "--disable-sync",
        `--user-data-dir=${profile}`];
    if (process.getuid && process.getuid() === 0) {
        args.push("--no-sandbox");
    }
    return puppeteer.launch({ executablePath: engine.executable, headless: false, args,
        timeout: 30000 });
}

// The page's cells as the rows of the page show them: each span's class names its attribute.
async function pageScreen(page) {
    return page.evaluate(() => [...document.querySelectorAll("#screen .row")].map((row) => {
        const attributes = [];
        let text = "";
        for (const span of row.children) {
            const attribute = parseInt(/a([0-9a-f]{2})/.exec(span.className)[1], 16);
            for (const character of span.textContent) {
                text += character;
                attributes.push(attribute);
            }
        }
        return { text, attributes };
    }));
}

async function settled(page) {
    await page.waitForFunction(() => window.tesselPage && tesselPage.state === "waiting",
        { timeout: 15000 });
    return pageScreen(page);
}

// Opens the page with a window of 25 rows (with room for the on-screen keys where they show).
async function openPage(browser, file, hash = "", touch = false) {
    const page = await browser.newPage();
    const errors = [];
    page.on("pageerror", (error) => errors.push(error.message));
    page.errors = errors;
    await page.setViewport({ width: 800, height: 600, hasTouch: touch });
    const url = `file://${file}${hash}`;
    await page.goto(url);
    await settled(page);
    const [rowHeight, keys] = await page.evaluate(() => [tesselPage.rowHeight,
        document.getElementById("keys").getBoundingClientRect().height]);
    await page.setViewport({ width: 800, height: keys + rows * rowHeight + Math.floor(rowHeight / 2),
        hasTouch: touch });
    await page.goto("about:blank");
    await page.goto(url);
    await settled(page);
    assert.strictEqual(await page.evaluate(() => tesselPage.rows), rows);
    return page;
}

// The bar's line number and the place of the screen's edges: column 80's right edge, the
// bottom row's lower edge, the frame's right edge and the window's own size.
async function geometry(page) {
    return page.evaluate(() => {
        const rowElements = document.querySelectorAll("#screen .row");
        const bottom = rowElements[rowElements.length - 1];
        const last = bottom.lastElementChild;
        const range = document.createRange();
        range.setStart(last.firstChild, last.firstChild.length - 1);
        range.setEnd(last.firstChild, last.firstChild.length);
        const frame = document.getElementById("frame").getBoundingClientRect();
        return { column80: range.getBoundingClientRect().right, barBottom: bottom.getBoundingClientRect().bottom,
            frameRight: frame.right, width: document.documentElement.clientWidth,
            height: window.innerHeight, rows: tesselPage.rows, rowHeight: tesselPage.rowHeight,
            line: Number(bottom.textContent.slice(75, 79)) };
    });
}

function assertSameScreen(actual, expected, what) {
    for (let r = 0; r < rows; ++r) {
        assert.strictEqual(actual[r].text, expected[r].text, `${what}: the text of row ${r + 1}`);
        assert.deepStrictEqual(actual[r].attributes, expected[r].attributes,
            `${what}: the attributes of row ${r + 1}`);
    }
}

// The centre of cell (column, row) of the page, in window coordinates.
async function cellCentre(page, column, row) {
    return page.evaluate((column, row) => {
        const box = document.getElementById("screen").getBoundingClientRect();
        const cell = box.width / 80;
        const rowBox = document.querySelectorAll("#screen .row")[row - 1].getBoundingClientRect();
        return { x: box.left + (column - 0.5) * cell, y: rowBox.top + rowBox.height / 2 };
    }, column, row);
}

// The closed state: a box in the middle of the window, with the reader's message if it wrote
// one, and the button to open the book again focused.
async function assertClosedInWindow(page, message) {
    const box = await page.evaluate(() => {
        const panel = document.querySelector("#closed > div");
        const b = panel.getBoundingClientRect();
        return { hidden: document.getElementById("closed").hidden, left: b.left, right: b.right,
            top: b.top, bottom: b.bottom, width: window.innerWidth, height: window.innerHeight,
            focused: document.activeElement.id, text: panel.textContent };
    });
    assert.ok(!box.hidden, "the closed state shows");
    assert.ok(box.top >= 0 && box.bottom <= box.height && box.left >= 0 && box.right <= box.width,
        `inside the window: ${JSON.stringify(box)}`);
    assert.ok(Math.abs((box.top + box.bottom) / 2 - box.height / 2) < 2 &&
        Math.abs((box.left + box.right) / 2 - box.width / 2) < 2, "centred");
    assert.strictEqual(box.focused, "reopen");
    assert.strictEqual(box.text, `${message}This book is closed.Open it again`);
}

async function waitForFile(file) {
    for (let i = 0; i < 200; ++i) {
        if (fs.existsSync(file) && !fs.existsSync(`${file}.crdownload`)) {
            return fs.readFileSync(file);
        }
        await new Promise((r) => setTimeout(r, 50));
    }
    throw new Error(`no file ${file}`);
}

// --- The tests ---------------------------------------------------------------------------

for (const engine of engines) test(`the book in a web page reads as in the terminal, in ${engine.name}`, async (t) => {
    if (!puppeteer) {
        t.skip("puppeteer-core is not installed (npm ci in tests/web): browser test skipped");
        return;
    }
    if (!fs.existsSync(engine.executable)) {
        t.skip(`${engine.name} is not installed (${engine.executable}): browser test skipped`);
        return;
    }
    let browser;
    try {
        browser = await launch(engine);
    } catch (error) {
        t.skip(`${engine.name} cannot run here (${error.message.split("\n")[0]}): browser test skipped`);
        return;
    }
    const inFirefox = engine.browser === "firefox";
    const book = path.join(work, "guide");
    const html = path.join(work, "guide.html");
    execFileSync(path.join(bin, "tessel"), ["bind", guide, "-o", book]);
    execFileSync(path.join(bin, "tessel"), ["html", guide, "-o", html]);
    const terminals = [];
    const terminal = (...args) => {
        const term = new Terminal(book, args);
        terminals.push(term);
        return term;
    };

    try {
        await t.test("the start-up screen equals the terminal's, and a screenshot shows it", async () => {
            const term = terminal();
            const page = await openPage(browser, html);
            assertSameScreen(await pageScreen(page), await term.screen("Esc: quit"), "start-up");
            fs.mkdirSync(artefacts, { recursive: true });
            const shot = path.join(artefacts, "guide-start.png");
            await page.screenshot({ path: shot });
            const colours = await page.evaluate(async (data) => {
                const image = new Image();
                image.src = `data:image/png;base64,${data}`;
                await image.decode();
                const canvas = document.createElement("canvas");
                canvas.width = image.width;
                canvas.height = image.height;
                const context = canvas.getContext("2d");
                context.drawImage(image, 0, 0);
                const pixels = context.getImageData(0, 0, image.width, image.height).data;
                const seen = new Set();
                let unlike = 0;
                for (let i = 0; i < pixels.length; i += 4) {
                    const colour = (pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2];
                    seen.add(colour);
                    unlike += colour !== ((pixels[0] << 16) | (pixels[1] << 8) | pixels[2]);
                }
                return { distinct: seen.size, unlike: unlike / (pixels.length / 4) };
            }, fs.readFileSync(shot).toString("base64"));
            assert.ok(colours.distinct > 8 && colours.unlike > 0.2,
                `the screenshot is a rendered screen (${JSON.stringify(colours)})`);
            assert.deepStrictEqual(page.errors, []);
            await page.close();
        });

        const sameAfter = async (what, pageKeys, terminalKeys, hash = "", args = []) => {
            const term = terminal(...args);
            await term.screen("Esc: quit");
            const page = await openPage(browser, html, hash);
            await pageKeys(page);
            const actual = await settled(page);
            terminalKeys(term);
            assertSameScreen(actual, await term.screen(), what);
            return page;
        };

        await t.test("PgDn", async () => {
            const page = await sameAfter("PgDn", (p) => p.keyboard.press("PageDown"),
                (term) => term.keys("NPage"));
            await page.close();
        });

        await t.test("a book of three volumes: Alt-PgDn, Vol 2/3 and a link into volume 3", async () => {
            const source = path.join(work, "three.tsl");
            fs.writeFileSync(source, "@title Three\n{link 1 two}  to two\n@volume Second\n" +
                "{anchor two}Two, {link 2 three} on\n@volume\n{anchor three}Three\n");
            const threeBook = path.join(work, "three");
            const threeHtml = path.join(work, "three.html");
            execFileSync(path.join(bin, "tessel"), ["bind", "-q", source, "-o", threeBook]);
            execFileSync(path.join(bin, "tessel"), ["html", source, "-o", threeHtml]);
            const term = new Terminal(threeBook);
            terminals.push(term);
            const page = await openPage(browser, threeHtml);
            assertSameScreen(await pageScreen(page), await term.screen("Esc: quit"),
                "volumes: start-up");
            await page.keyboard.down("Alt");
            await page.keyboard.press("PageDown");
            await page.keyboard.up("Alt");
            term.keys("M-NPage");
            const expected = await term.screen("Vol 2/3");
            await page.waitForFunction(() => document.querySelector("#screen .row")
                .textContent.includes("Vol 2/3"), { timeout: 15000 });
            assertSameScreen(await settled(page), expected, "volumes: Alt-PgDn");
            await page.keyboard.press("2");
            term.keys("2");
            const linked = await term.screen("Vol 3/3");
            await page.waitForFunction(() => document.querySelector("#screen .row")
                .textContent.includes("Vol 3/3"), { timeout: 15000 });
            assertSameScreen(await settled(page), linked, "volumes: a link into volume 3");
            assert.deepStrictEqual(page.errors, []);
            await page.close();
        });

        await t.test("Find with typed text shows the match highlighted", async () => {
            const page = await sameAfter("Find", async (p) => {
                await p.keyboard.press("f");
                await p.keyboard.type("colour");
                await p.keyboard.press("Enter");
            }, (term) => { term.keys("f"); term.text("colour"); term.keys("Enter"); });
            const screen = await pageScreen(page);
            const highlighted = screen.slice(1, rows - 1).some((row) => {
                const at = row.text.toUpperCase().indexOf("COLOUR");
                return at >= 0 && row.attributes[at] !== row.attributes[0];
            });
            assert.ok(highlighted, "the match stands in an attribute of its own");
            await page.close();
        });

        await t.test("a link digit follows the link", async () => {
            const page = await sameAfter("link 3", (p) => p.keyboard.press("3"),
                (term) => term.keys("3"));
            await page.close();
        });

        let afterAltOne = null;
        await t.test("Alt-1 by a key event goes to the first menu pick", async () => {
            const page = await sameAfter("Alt-1", async (p) => {
                await p.keyboard.down("Alt");
                await p.keyboard.press("1");
                await p.keyboard.up("Alt");
            }, (term) => term.keys("M-1"));
            afterAltOne = await pageScreen(page);
            await page.close();
        });

        await t.test("clicking the digit of the first menu pick does the same", async () => {
            const page = await openPage(browser, html);
            const screen = await pageScreen(page);
            const row = screen.findIndex((r, i) => i > 0 && /^\s+1\s+Reading/.test(r.text)) + 1;
            assert.ok(row > 1, "the main menu shows pick 1");
            const column = screen[row - 1].text.indexOf("1") + 1;
            const at = await cellCentre(page, column, row);
            await page.mouse.click(at.x, at.y);
            assertSameScreen(await settled(page), afterAltOne, "the digit clicked");
            await page.close();
        });

        await t.test("F1 shows the help box", async () => {
            const page = await sameAfter("F1", (p) => p.keyboard.press("F1"),
                (term) => term.keys("F1"));
            await page.keyboard.press(" ");
            const screen = await settled(page);
            assert.match(screen[rows - 1].text, /Esc: quit/);
            await page.close();
        });

        await t.test("a colour scheme in the page's address, as on the command line", async () => {
            const page = await sameAfter("scheme 11", async () => {}, () => {}, "#scheme=11",
                ["11"]);
            await page.close();
        });

        await t.test("a command bar hint and the wheel send their keys", async () => {
            const page = await openPage(browser, html);
            const bar = (await pageScreen(page))[rows - 1].text;
            const at = await cellCentre(page, bar.indexOf("/Dn") + 2, rows);
            await page.mouse.click(at.x, at.y);
            const term = terminal();
            await term.screen("Esc: quit");
            term.keys("NPage");
            assertSameScreen(await settled(page), await term.screen(), "the Dn hint clicked");
            const rowHeight = await page.evaluate(() => tesselPage.rowHeight);
            const before = Number((await pageScreen(page))[rows - 1].text.slice(75, 79));
            await page.mouse.move(400, 200);
            await page.mouse.wheel({ deltaY: 3 * rowHeight });
            await page.waitForFunction((n) => document.querySelectorAll("#screen .row")[24]
                .textContent.slice(75, 79).trim() === String(n), { timeout: 5000 }, before + 3);
            await page.close();
        });

        await t.test("printing to a file downloads the bytes the terminal writes", async (st) => {
            if (inFirefox) {
                st.skip("the download folder is set through Chromium's DevTools protocol");
                return;
            }
            const downloads = fs.mkdtempSync(path.join(work, "downloads-"));
            const cdp = await browser.target().createCDPSession();
            await cdp.send("Browser.setDownloadBehavior",
                { behavior: "allow", downloadPath: downloads });
            const page = await openPage(browser, html);
            for (const key of ["p", "f", "w", "y"]) {
                await page.keyboard.press(key);
            }
            await page.keyboard.type("guide.txt");
            await page.keyboard.press("Enter");
            const downloaded = await waitForFile(path.join(downloads, "guide.txt"));
            await settled(page);

            const term = terminal();
            await term.screen("Esc: quit");
            term.keys("p");
            await term.screen("<F>ile");
            term.keys("f");
            await term.screen("<W>hole");
            term.keys("w");
            await term.screen("(Y/N)");
            term.keys("y");
            await term.screen("OUTFILE");
            term.text("guide.txt");
            term.keys("Enter");
            await term.screen("Esc: quit");
            const written = fs.readFileSync(path.join(term.folder, "guide.txt"));
            assert.ok(written.length > 10000, "the whole guide was written");
            assert.ok(downloaded.equals(written), "the download holds the terminal's bytes");
            await page.close();
        });

        await t.test("the printer is never ready", async () => {
            const page = await openPage(browser, html);
            for (const key of ["p", "p", "s"]) {
                await page.keyboard.press(key);
            }
            await page.waitForFunction(() => document.querySelectorAll("#screen .row")[24]
                .textContent.includes("PRINTER NOT READY"), { timeout: 5000 });
            await page.waitForFunction(() => document.getElementById("announce").textContent
                .includes("PRINTER NOT READY"), { timeout: 5000 });
            const screen = await settled(page);
            assert.match(screen[rows - 1].text, /Esc: quit/);
            assert.strictEqual(await page.evaluate(() => tesselPage.bells), 1);
            await page.close();
        });

        await t.test("Esc blanks the screen and offers to open the book again", async () => {
            const page = await openPage(browser, html);
            const start = await pageScreen(page);
            await page.keyboard.press("Escape");
            await page.waitForFunction(() => tesselPage.state === "closed", { timeout: 5000 });
            const screen = await pageScreen(page);
            for (const row of screen) {
                assert.strictEqual(row.text, " ".repeat(80));
                assert.deepStrictEqual(row.attributes, Array(80).fill(0x07));
            }
            assert.strictEqual(await page.evaluate(() => tesselPage.exitCode), 0);
            await assertClosedInWindow(page, "");
            await page.click("#reopen");
            assertSameScreen(await settled(page), start, "opened again");
            await page.close();
        });

        // A Russian, a Greek and a Polish Markdown text made into books with --codepage auto.
        const markdownBooks = [
            { name: "russian", page: 866, title: "Книга", line: "Съешь же ещё этих мягких французских булок", word: "БУЛОК" },
            { name: "greek", page: 737, title: "Βιβλίο", line: "Ξεσκεπάζω την ψυχοφθόρα βδελυγμία", word: "ΨΥΧΟΦΘΌΡΑ" },
            { name: "polish", page: 852, title: "Książka", line: "Zażółć gęślą jaźń", word: "GĘŚLĄ" },
        ];
        for (const book of markdownBooks) {
            await t.test(`a ${book.name} Markdown text in code page ${book.page} shows and finds its letters as the terminal does`,
                async () => {
                    const source = path.join(work, `${book.name}.md`);
                    let text = `# ${book.title}\n\n`;
                    for (let n = 1; n <= 30; ++n) {
                        text += `Line ${n}\n\n`;
                    }
                    fs.writeFileSync(source, `${text}${book.line}\n`);
                    const bound = path.join(work, book.name);
                    const html = path.join(work, `${book.name}.html`);
                    const tessel = path.join(bin, "tessel");
                    execFileSync(tessel, ["bind", "-q", source, "-o", bound, "--codepage", "auto"]);
                    execFileSync(tessel, ["html", source, "-o", html, "--codepage", "auto"]);
                    const term = new Terminal(bound);
                    terminals.push(term);
                    const page = await openPage(browser, html);
                    const start = await pageScreen(page);
                    assertSameScreen(start, await term.screen("Esc: quit"), `${book.name}: start-up`);
                    assert.strictEqual(start[0].text.trim(), book.title);
                    // Find a word typed in the other case: a key event for each character.
                    await page.keyboard.press("f");
                    await settled(page);
                    await page.evaluate((word) => {
                        for (const key of word) {
                            window.dispatchEvent(new KeyboardEvent("keydown", { key, bubbles: true }));
                        }
                    }, book.word);
                    await page.keyboard.press("Enter");
                    const found = await settled(page);
                    term.keys("f");
                    term.text(book.word);
                    term.keys("Enter");
                    assertSameScreen(found, await term.screen(), `${book.name}: Find`);
                    assert.strictEqual(found[11].text.trimEnd(), book.line);
                    await page.close();
                });
        }

        await t.test("a colour scheme refused: its message stands in the window", async () => {
            const page = await browser.newPage();
            await page.setViewport({ width: 1000, height: 612 });
            await page.goto(`file://${html}#scheme=99`);
            await page.waitForFunction(() => tesselPage.state === "closed", { timeout: 5000 });
            await assertClosedInWindow(page, "Valid colours 0..18");
            await page.close();
        });

        await t.test("all 80 columns show, wide and narrow", async () => {
            const page = await browser.newPage();
            await page.setViewport({ width: 1000, height: 612 });
            await page.goto(`file://${html}`);
            await settled(page);
            const wide = await geometry(page);
            assert.ok(wide.column80 <= wide.frameRight && wide.column80 <= wide.width,
                `column 80 ends at ${wide.column80}, inside the frame (${wide.frameRight})`);
            assert.ok(wide.column80 > wide.width - 40, "the screen fills the width");
            assert.ok(wide.barBottom <= wide.height, "the bar stands in the window");
            assert.ok(await page.$eval("#small", (e) => e.hidden), "no too-small line");

            // A phone held upright: 80 columns of 12 px rows are wider than the window. The
            // page says so and reads on scrolling sideways, column 80 reachable.
            await page.setViewport({ width: 390, height: 844 });
            await page.goto(`file://${html}`);
            await settled(page);
            assert.match(await page.$eval("#small-line", (e) => e.textContent),
                /^The window is \d+x\d+; the reader needs at least 80 columns and 24 rows\.$/);
            assert.strictEqual(await page.evaluate(() => document.activeElement.id), "scroll-sideways");
            await page.click("#scroll-sideways");
            assert.ok(await page.$eval("#small", (e) => e.hidden));
            await page.$eval("#frame", (frame) => { frame.scrollLeft = frame.scrollWidth; });
            const narrow = await geometry(page);
            assert.ok(narrow.rowHeight >= 12, `rows of ${narrow.rowHeight} px`);
            assert.ok(narrow.column80 <= narrow.frameRight + 0.5 && narrow.column80 <= narrow.width + 0.5,
                `column 80 ends at ${narrow.column80}, inside the frame (${narrow.frameRight})`);
            await page.close();
        });

        await t.test("a window made shorter keeps its rows and the bar in the window", async () => {
            const page = await browser.newPage();
            await page.setViewport({ width: 1000, height: 1400 });
            await page.goto(`file://${html}`);
            await settled(page);
            const tall = await geometry(page);
            assert.ok(tall.rows > 50, `${tall.rows} rows`);
            await page.setViewport({ width: 1000, height: 600 });
            await page.waitForFunction((h) => tesselPage.rowHeight < h, { timeout: 5000 },
                tall.rowHeight);
            const short = await geometry(page);
            assert.strictEqual(short.rows, tall.rows);
            assert.ok(short.barBottom <= short.height,
                `the bar ends at ${short.barBottom}, inside the window (${short.height})`);
            assert.ok(short.column80 <= short.frameRight);
            await page.close();
        });

        await t.test("a swipe of eleven rows steps eleven lines", async (st) => {
            if (inFirefox) {
                st.skip("Firefox's WebDriver BiDi here synthesizes no touch");
                return;
            }
            const page = await openPage(browser, html, "", true);
            const before = await geometry(page);
            const x = 400, y = before.barBottom - 3 * before.rowHeight;
            const rowsMoved = 11;
            await page.touchscreen.touchStart(x, y);
            for (let i = 1; i <= 22; ++i) {
                await page.touchscreen.touchMove(x, y - i * rowsMoved * before.rowHeight / 22);
            }
            await new Promise((r) => setTimeout(r, 200)); // held still: no flick
            await page.touchscreen.touchEnd();
            await settled(page);
            await new Promise((r) => setTimeout(r, 100));
            const after = await geometry(page);
            assert.ok(Math.abs(after.line - before.line - rowsMoved) <= 1,
                `from line ${before.line} to ${after.line}`);
            await page.close();
        });

        await t.test("keys the reader does not use are the browser's", async () => {
            const page = await openPage(browser, html);
            await page.evaluate(() => {
                window.keysSeen = [];
                window.addEventListener("keydown",
                    (event) => window.keysSeen.push([event.key, event.defaultPrevented]));
            });
            // Firefox acts on its own keys even when sent by WebDriver (F5 reloads, F7 asks
            // about caret browsing), so it is given only the keys that leave the page be.
            const plainKeys = inFirefox ? ["Tab"] : ["Tab", "F5", "F6", "F3", "F7", "F10"];
            const controlKeys = inFirefox ? ["Home"] : ["KeyL", "KeyR", "KeyF", "Home"];
            for (const key of plainKeys) {
                await page.keyboard.press(key);
            }
            await page.keyboard.down("Control");
            for (const key of controlKeys) {
                await page.keyboard.press(key);
            }
            await page.keyboard.up("Control");
            await page.keyboard.press("PageDown");
            const seen = await page.evaluate(() => window.keysSeen);
            const names = { KeyL: "l", KeyR: "r", KeyF: "f" };
            assert.deepStrictEqual(seen, [...plainKeys.map((key) => [key, false]), ["Control", false],
                ...controlKeys.map((key) => [names[key] || key, false]), ["PageDown", true]]);
            await settled(page);
            // Ctrl with the wheel zooms: the book does not move. (Firefox zooms for real and
            // keeps the zoom for the next pages, so it is checked in Chromium alone.)
            if (inFirefox) {
                await page.close();
                return;
            }
            const line = (await geometry(page)).line;
            await page.keyboard.down("Control");
            await page.mouse.move(400, 200);
            await page.mouse.wheel({ deltaY: 200 });
            await page.keyboard.press("Digit0"); // the browser's zoom back to 100 %
            await page.keyboard.up("Control");
            await new Promise((r) => setTimeout(r, 200));
            assert.strictEqual((await geometry(page)).line, line);
            await page.close();
        });

        await t.test("the live regions read each message once, page moves and help politely", async () => {
            const page = await openPage(browser, html);
            const assertive = () => page.$eval("#announce", (e) => e.textContent);
            const polite = () => page.$eval("#status", (e) => e.textContent);
            const spoken = (selector, text) => page.waitForFunction((s, t) =>
                document.querySelector(s).textContent === t, { timeout: 5000 }, selector, text);
            await page.waitForFunction(() => document.getElementById("status").textContent !== "",
                { timeout: 5000 });
            await page.keyboard.press("PageDown");
            const screen = await settled(page);
            const first = screen.slice(1, rows - 1).map((r) => r.text.trim()).find((t) => t);
            const line = Number(screen[rows - 1].text.slice(75, 79));
            await spoken("#status", `${first}. Line ${line}`);
            await page.keyboard.press("F1");
            await spoken("#status", "Help");
            await page.keyboard.press(" ");
            await settled(page);

            await page.keyboard.press("f");
            await spoken("#announce", "Find:");
            await page.evaluate(() => {
                window.changes = 0;
                new MutationObserver(() => { ++window.changes; }).observe(
                    document.getElementById("announce"), { childList: true, characterData: true, subtree: true });
            });
            await page.keyboard.type("zqxjv");
            await settled(page);
            assert.strictEqual(await page.evaluate(() => window.changes), 0, "typing is not read out");
            await page.keyboard.press("Enter");
            await spoken("#announce", "NOT FOUND");
            await settled(page);
            for (const key of ["p", "f", "w"]) {
                await page.keyboard.press(key);
            }
            await spoken("#announce", "Send special style characters to file ? (Y/N)");
            assert.doesNotMatch(await assertive(), /Help|quit/);
            await page.keyboard.press("Escape"); // a question stays until Y or N
            assert.strictEqual(await assertive(), "Send special style characters to file ? (Y/N)");
            assert.match(await polite(), /Line \d+$/);
            assert.strictEqual(await page.$eval("#screen", (e) => e.getAttribute("aria-label")),
                "Tessel Guide - reading and making Tessel books");
            await page.close();
        });

        await t.test("served over http, the page asks for nothing more", async () => {
            const requests = [];
            const server = http.createServer((request, response) => {
                requests.push(request.url);
                if (request.url === "/") {
                    response.writeHead(200, { "Content-Type": "text/html; charset=utf-8" });
                    response.end(fs.readFileSync(html));
                } else {
                    response.writeHead(404);
                    response.end();
                }
            });
            await new Promise((r) => server.listen(0, "127.0.0.1", r));
            try {
                const page = await browser.newPage();
                await page.evaluateOnNewDocument(() => {
                    window.refused = [];
                    document.addEventListener("securitypolicyviolation",
                        (event) => window.refused.push(event.violatedDirective));
                });
                await page.goto(`http://127.0.0.1:${server.address().port}/`);
                await settled(page);
                await page.keyboard.press("PageDown");
                await settled(page);
                await new Promise((r) => setTimeout(r, 300));
                assert.deepStrictEqual(requests, ["/"]);
                assert.deepStrictEqual(await page.evaluate(() => window.refused), []);
                await page.close();
            } finally {
                server.close();
            }
        });

        await t.test("a click on a digit follows a link only on its label", async () => {
            const source = path.join(work, "digits.tsl");
            const filler = Array.from({ length: 40 }, (_, i) => `Filler line ${i + 1}.`);
            fs.writeFileSync(source, ["@title Digits", "Contents",
                "   {link 3 far}  Far away", "There were 3 ships in the harbour.", ...filler,
                "{anchor far}Far away", "The end."].join("\n") + "\n");
            const digitsBook = path.join(work, "digits");
            const digitsHtml = path.join(work, "digits.html");
            execFileSync(path.join(bin, "tessel"), ["bind", source, "-o", digitsBook]);
            execFileSync(path.join(bin, "tessel"), ["html", source, "-o", digitsHtml]);
            const page = await openPage(browser, digitsHtml);
            const start = await pageScreen(page);
            const shipsRow = start.findIndex((r) => r.text.startsWith("There were 3")) + 1;
            let at = await cellCentre(page, start[shipsRow - 1].text.indexOf("3") + 1, shipsRow);
            await page.mouse.click(at.x, at.y);
            await new Promise((r) => setTimeout(r, 200));
            assertSameScreen(await settled(page), start, "a digit that is no label");
            const labelRow = start.findIndex((r) => r.text.startsWith("   3")) + 1;
            at = await cellCentre(page, 4, labelRow);
            await page.mouse.click(at.x, at.y);
            const term = new Terminal(digitsBook);
            terminals.push(term);
            await term.screen("Esc: quit");
            term.keys("3");
            assertSameScreen(await settled(page), await term.screen("Far away"), "the label clicked");
            await page.close();
        });

        await t.test("on a touch screen, Find is finished through the page's own field", async (st) => {
            if (inFirefox) {
                st.skip("Firefox's WebDriver BiDi here emulates no touch screen");
                return;
            }
            const page = await openPage(browser, html, "", true);
            assert.ok(await page.$eval("#keys", (e) => !e.hidden), "the row of keys shows");
            const tapKey = async (label) => {
                const button = await page.waitForFunction((text) => [...document
                    .querySelectorAll("#key-buttons button")].find((b) => b.textContent === text),
                { timeout: 5000 }, label);
                await button.tap();
            };
            await tapKey("Find");
            await page.waitForFunction(() => !document.getElementById("key-text").hidden &&
                document.activeElement.id === "key-text", { timeout: 5000 });
            await page.type("#key-text", "colour");
            await tapKey("Enter");
            const term = terminal();
            await term.screen("Esc: quit");
            term.keys("f");
            term.text("colour");
            term.keys("Enter");
            assertSameScreen(await settled(page), await term.screen(), "Find by touch");
            assert.ok(await page.$eval("#key-text", (e) => e.hidden), "the field is gone");
            // A question's answers, and only they, are keys now.
            await tapKey("Print");
            await page.waitForFunction(() => [...document.querySelectorAll("#key-buttons button")]
                .map((b) => b.textContent).join() === "Printer,File,Esc", { timeout: 5000 });
            await tapKey("Esc");
            await tapKey("Find");
            await page.close();
        });
    } finally {
        terminals.forEach((term) => term.close());
        await browser.close();
    }
});

test.after(() => fs.rmSync(work, { recursive: true, force: true }));
