// The book in a web page, in headless Chromium: the size of the guide's page, the time from
// navigation to the first full screen, and the time of 200 line downs sent as key events.
// Usage: node bench/web_bench.js PAGE [RUNS]   (puppeteer-core from tests/web/node_modules)
"use strict";

const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const puppeteer = require(path.join(__dirname, "../tests/web/node_modules/puppeteer-core"));

const file = path.resolve(process.argv[2]);
const runs = Number(process.argv[3] || 5);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

(async () => {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), "tessel-web-bench-"));
    const args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
        "--disable-background-networking", "--disable-component-update", "--disable-sync",
        `--user-data-dir=${profile}`];
    if (process.getuid() === 0) {
        args.push("--no-sandbox");
    }
    const browser = await puppeteer.launch({ executablePath: "/usr/bin/chromium", headless: false, args });
    const ready = [], painted = [], keys = [], keysPainted = [];
    for (let run = 0; run < runs; ++run) {
        const page = await browser.newPage();
        await page.setViewport({ width: 800, height: 500 });
        await page.goto(`file://${file}`);
        await page.waitForFunction(() => window.tesselPage && tesselPage.firstFrameAt !== null);
        const first = await page.evaluate(() => [tesselPage.firstScreenAt, tesselPage.firstFrameAt]);
        ready.push(first[0]);
        painted.push(first[1]);
        const times = await page.evaluate(async () => {
            const start = performance.now();
            for (let i = 0; i < 200; ++i) {
                window.dispatchEvent(new KeyboardEvent("keydown", { key: "ArrowDown", code: "ArrowDown" }));
            }
            const handled = performance.now();
            await new Promise((resolve) => requestAnimationFrame(() => resolve()));
            return [handled - start, performance.now() - start, tesselPage.state];
        });
        if (times[2] !== "waiting") {
            throw new Error("the page did not finish the line downs");
        }
        keys.push(times[0]);
        keysPainted.push(times[1]);
        await page.close();
    }
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
    const ms = (value) => value.toFixed(1);
    console.log(`page: ${path.basename(file)} ${fs.statSync(file).size} bytes`);
    console.log(`runs: ${runs}`);
    console.log(`first screen ready (ms from navigation): median ${ms(median(ready))}, all ${ready.map(ms).join(" ")}`);
    console.log(`first screen painted (next frame): median ${ms(median(painted))}`);
    console.log(`200 line downs handled (ms): median ${ms(median(keys))}, all ${keys.map(ms).join(" ")}`);
    console.log(`200 line downs to the next frame (ms): median ${ms(median(keysPainted))}`);
})().catch((error) => { console.error(error); process.exit(1); });
