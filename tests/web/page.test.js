// `tessel html`: the page carries the module with the document block and the settings record
// written exactly as into a book, and needs nothing from outside.
"use strict";

const test = require("node:test");
const assert = require("node:assert");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { execFileSync, spawnSync } = require("node:child_process");

const bin = process.env.TESSEL_BIN || path.join(__dirname, "../../build/bin");
const tessel = path.join(bin, "tessel");
const guide = path.join(__dirname, "../../docs/guide.tsl");
const work = fs.mkdtempSync(path.join(os.tmpdir(), "tessel-page-"));
test.after(() => fs.rmSync(work, { recursive: true, force: true }));

const blockMarker = Buffer.from([0x05, 0x5a, 0x5a, 0x5a, 0x5a, 0x5a]);
const settingsMarker = Buffer.from("\x07SETTING", "latin1");
const blockSize = 50011;
const settingsSize = 62;

function occurrences(bytes, pattern) {
    const found = [];
    for (let at = bytes.indexOf(pattern); at >= 0; at = bytes.indexOf(pattern, at + 1)) {
        found.push(at);
    }
    return found;
}
// The block and the settings record of a reader's file or module.
function parts(bytes) {
    const blocks = occurrences(bytes, blockMarker);
    assert.strictEqual(blocks.length, 1, "the block marker stands exactly once");
    const block = blocks[0] - 2;
    const settings = occurrences(bytes, settingsMarker)
        .filter((at) => at + settingsSize <= block || at >= block + blockSize);
    assert.strictEqual(settings.length, 1, "the settings marker stands exactly once");
    return { block: bytes.subarray(block, block + blockSize),
        settings: bytes.subarray(settings[0], settings[0] + settingsSize), at: block };
}
function moduleOfPage(file) {
    const page = fs.readFileSync(file, "utf8");
    const match = /<script id="tessel-module" type="application\/octet-stream">([^<]*)<\/script>/
        .exec(page);
    assert.ok(match, "the page carries the module");
    return { page, module: Buffer.from(match[1].trim(), "base64") };
}
// The module with its block and settings record blanked: what the template had.
function blank(bytes) {
    const copy = Buffer.from(bytes);
    const p = parts(copy);
    p.block.fill(0);
    p.settings.fill(0);
    return copy;
}
function run(...args) {
    return spawnSync(tessel, args, { encoding: "utf8" });
}

test("html SOURCE carries the block and settings record that bind writes", () => {
    const book = path.join(work, "guide");
    const html = path.join(work, "guide.html");
    execFileSync(tessel, ["bind", guide, "-o", book]);
    execFileSync(tessel, ["html", guide, "-o", html]);
    const native = parts(fs.readFileSync(book));
    const { page, module } = moduleOfPage(html);
    const web = parts(module);
    assert.ok(web.block.equals(native.block), "the same block");
    assert.ok(web.settings.equals(native.settings), "the same settings record");
    // Outside the block and the record the module is the template as built.
    const template = fs.readFileSync(path.join(bin, "tessel-web.wasm"));
    assert.ok(blank(module).equals(blank(template)), "only the block and the record changed");
    assert.match(page, /<title>Tessel Guide - reading and making Tessel books<\/title>/);
    assert.doesNotMatch(page, /<[a-z]+\s[^>]*\b(src|href)\s*=\s*"(?!data:)/i,
        "nothing is loaded from outside the page");
    assert.match(page, /<link rel="icon" href="data:,">/, "no icon is fetched");
    const policy = /<meta http-equiv="Content-Security-Policy" content="([^"]*)">/.exec(page);
    assert.ok(policy, "the page carries its Content-Security-Policy");
    assert.match(policy[1], /default-src 'none'/);
    assert.doesNotMatch(policy[1], /\bhttps?:|\*|'unsafe-eval'/, "nothing from outside, no eval");
    assert.doesNotMatch(page, /@TESSEL_[A-Z]+@/, "every marker was filled");
});

test("html --book takes a book's block and settings record as they are", () => {
    const book = path.join(work, "raw-book");
    const document = path.join(work, "document");
    fs.writeFileSync(document, Buffer.from("pA <Raw> & Title\rline one\rline two", "latin1"));
    execFileSync(tessel, ["bind", "--raw", document, "-o", book, "--colours", "1E,4F,4E"]);
    const html = path.join(work, "book.html");
    execFileSync(tessel, ["html", "--book", book, "-o", html]);
    const native = parts(fs.readFileSync(book));
    const { page, module } = moduleOfPage(html);
    const web = parts(module);
    assert.ok(web.block.equals(native.block) && web.settings.equals(native.settings));
    assert.match(page, /<title>A &lt;Raw&gt; &amp; Title<\/title>/);
});

test("html --raw writes the document's bytes and the colours given", () => {
    const document = path.join(work, "plain");
    fs.writeFileSync(document, Buffer.from("no header\r\x03styled\x04", "latin1"));
    const html = path.join(work, "raw.html");
    execFileSync(tessel, ["html", "--raw", document, "-o", html, "--colours", "70,1F,1E"]);
    const web = parts(moduleOfPage(html).module);
    const text = Buffer.from("no header\r\x03styled\x04", "latin1");
    assert.strictEqual(web.block.readUInt16LE(0), text.length + 1);
    assert.ok(web.block.subarray(8, 8 + text.length).equals(text));
    assert.deepStrictEqual([...web.block.subarray(blockSize - 3)], [0x70, 0x1f, 0x1e]);
    assert.match(moduleOfPage(html).page, /<title>Tessel book<\/title>/);
});

test("html refuses what it cannot make into a page, and writes nothing", async (t) => {
    const bad = path.join(work, "bad.tsl");
    fs.writeFileSync(bad, "@title Bad\n{b never closed\n");
    const cases = [
        ["a source with errors", ["html", bad, "-o", path.join(work, "bad.html")], 1, /bad\.tsl:\d+:\d+: /],
        ["no -o", ["html", guide], 2, /html needs -o PAGE/],
        ["--book with --raw", ["html", "--book", "--raw", guide, "-o", path.join(work, "x.html")], 2, /--book applies to html only/],
        ["--book on a file that is no book", ["html", "--book", guide, "-o", path.join(work, "y.html")], 1, /block markers/],
        ["--colours without --raw", ["html", guide, "-o", path.join(work, "z.html"), "--colours", "70,1F,1E"], 2, /--colours applies/],
    ];
    for (const [what, args, status, message] of cases) {
        await t.test(what, () => {
            const result = run(...args);
            assert.strictEqual(result.status, status, result.stderr);
            assert.match(result.stderr, message);
            const output = args[args.indexOf("-o") + 1];
            if (args.includes("-o")) {
                assert.ok(!fs.existsSync(output), "no page written");
            }
        });
    }
});

test("an installed tessel finds the web reader in its own prefix", () => {
    const prefix = path.join(work, "prefix");
    execFileSync("cmake", ["--install", path.join(bin, ".."), "--prefix", prefix],
        { stdio: "ignore" });
    assert.ok(fs.existsSync(path.join(prefix, "share/tessel/tessel-web.wasm")));
    const html = path.join(work, "installed.html");
    execFileSync(path.join(prefix, "bin/tessel"), ["html", guide, "-o", html]);
    const installed = fs.readFileSync(path.join(prefix, "share/tessel/tessel-web.wasm"));
    assert.ok(blank(moduleOfPage(html).module).equals(blank(installed)),
        "the page carries the installed web reader");
    fs.renameSync(path.join(prefix, "share/tessel"), path.join(prefix, "share/elsewhere"));
    const result = spawnSync(path.join(prefix, "bin/tessel"), ["html", guide, "-o", html + "2"],
        { encoding: "utf8" });
    assert.strictEqual(result.status, 1);
    assert.match(result.stderr, /the reader for web pages .* is in none of .*share\/tessel/);
});
