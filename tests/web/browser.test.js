// The book in a web page, in headless Chromium: the page's screen (characters and attributes
// read from the page's rows) against the terminal reader's screen in tmux for the same book
// and the same keys; the pointer; printing; Esc and opening the book again.
"use strict";

const test = require("node:test");
const assert = require("node:assert");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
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

async function launch() {
    const profile = fs.mkdtempSync(path.join(work, "profile-"));
    const args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
        "--disable-background-networking", "--disable-component-update", "--disable-sync",
        `--user-data-dir=${profile}`];
    if (process.getuid && process.getuid() === 0) {
        args.push("--no-sandbox");
    }
    return puppeteer.launch({ executablePath: chromium, headless: false, args, timeout: 30000 });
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

// Opens the page with a window of 25 rows.
async function openPage(browser, file, hash = "") {
    const page = await browser.newPage();
    const errors = [];
    page.on("pageerror", (error) => errors.push(error.message));
    page.errors = errors;
    await page.setViewport({ width: 800, height: 600 });
    const url = `file://${file}${hash}`;
    await page.goto(url);
    await settled(page);
    const rowHeight = await page.evaluate(() => tesselPage.rowHeight);
    await page.setViewport({ width: 800, height: rows * rowHeight + Math.floor(rowHeight / 2) });
    await page.goto("about:blank");
    await page.goto(url);
    await settled(page);
    assert.strictEqual(await page.evaluate(() => tesselPage.rows), rows);
    return page;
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

test("the book in a web page reads as in the terminal", async (t) => {
    if (!puppeteer) {
        t.skip("puppeteer-core is not installed (npm ci in tests/web): browser test skipped");
        return;
    }
    let browser;
    try {
        browser = await launch();
    } catch (error) {
        t.skip(`Chromium cannot run here (${error.message.split("\n")[0]}): browser test skipped`);
        return;
    }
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
            await page.keyboard.press("Space");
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

        await t.test("printing to a file downloads the bytes the terminal writes", async () => {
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
            assert.ok(await page.$eval("#closed", (e) => !e.hidden), "the line to open it again");
            await page.click("#reopen");
            assertSameScreen(await settled(page), start, "opened again");
            await page.close();
        });

        await t.test("a book in code page 866 shows and finds its letters as the terminal does",
            async () => {
                const source = path.join(work, "cyrillic.tsl");
                const lines = ["@codepage 866", "@title Книга", "Ёлка, ёж и щи: АБВГДЕЖЗИЙ абвгдежзий ╔═╗"];
                for (let n = 2; n <= 60; ++n) {
                    lines.push(n === 40 ? "Строка сорок: ПРИВЕТ, мир" : `Line ${n}`);
                }
                fs.writeFileSync(source, lines.join("\n") + "\n");
                const cyrillicBook = path.join(work, "cyrillic");
                const cyrillicPage = path.join(work, "cyrillic.html");
                execFileSync(path.join(bin, "tessel"), ["bind", "-q", source, "-o", cyrillicBook]);
                execFileSync(path.join(bin, "tessel"), ["html", source, "-o", cyrillicPage]);
                const term = new Terminal(cyrillicBook);
                terminals.push(term);
                const page = await openPage(browser, cyrillicPage);
                const start = await pageScreen(page);
                assertSameScreen(start, await term.screen("Esc: quit"), "866 start-up");
                assert.strictEqual(start[1].text.trimEnd(), lines[2], "866 letters");
                // Find a word typed in small Cyrillic letters: a key event for each character.
                await page.keyboard.press("f");
                await settled(page);
                await page.evaluate((word) => {
                    for (const key of word) {
                        window.dispatchEvent(new KeyboardEvent("keydown", { key, bubbles: true }));
                    }
                }, "привет");
                await page.keyboard.press("Enter");
                const found = await settled(page);
                term.keys("f");
                term.text("привет");
                term.keys("Enter");
                assertSameScreen(found, await term.screen(), "866 Find");
                assert.strictEqual(found[11].text.trimEnd(), lines[41]);
                await page.close();
            });
    } finally {
        terminals.forEach((term) => term.close());
        await browser.close();
        fs.rmSync(work, { recursive: true, force: true });
    }
});
