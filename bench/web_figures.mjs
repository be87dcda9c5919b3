// Three figures of the web page:
// - the page's files: the bytes of everything in the served folder, which is what a first
//   visit fetches (and the service worker keeps);
// and two measured in the system's Chromium:
// - start to first picture: from the start of the page's load to the first picture on the
//   canvas (the loading screen), over several fresh loads;
// - the browser's CPU while the page waits at a prompt (the front menu, cursor blinking),
//   beside the same browser holding a blank page, measured in the same run.
//   node web_figures.mjs --web SITE --browser CHROMIUM --playwright DIR [--seconds S] [--loads N]
//                        [--window WxH]   (the window of the CPU figure, 1280x720 unless told)
import { readdirSync, readFileSync, statSync } from "node:fs";
import { join } from "node:path";
import { pathToFileURL } from "node:url";

const options = { seconds: "10", loads: "5" };
for (let i = 2; i + 1 < process.argv.length; i += 2)
    options[process.argv[i].replace(/^--/, "")] = process.argv[i + 1];
const { chromium } = await import(pathToFileURL(join(options.playwright, "index.mjs")).href);
const seconds = Number(options.seconds);
const loads = Number(options.loads);
const here = new URL(".", import.meta.url).pathname;

// Processor time, in clock ticks, of every process below this one (the browser and its
// helpers), leaving out the web server.
function ticksOfBrowser(serverPid) {
    const parent = new Map();
    const ticks = new Map();
    for (const name of readdirSync("/proc")) {
        if (!/^\d+$/.test(name)) continue;
        try {
            const stat = readFileSync(`/proc/${name}/stat`, "utf8");
            const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
            parent.set(Number(name), Number(fields[1]));
            ticks.set(Number(name), Number(fields[11]) + Number(fields[12])); // utime + stime
        } catch {
            // the process has gone meanwhile
        }
    }
    let total = 0;
    for (const [pid, t] of ticks) {
        let p = pid;
        let below = false;
        while (p > 1) {
            if (p === serverPid) break;
            p = parent.get(p);
            if (p === process.pid) {
                below = true;
                break;
            }
        }
        if (below && pid !== serverPid) total += t;
    }
    return total;
}

const clockTicks = 100; // USER_HZ on Linux

// The browser's CPU, in per cent of one core, and the pictures the page drew meanwhile.
async function cpuPercent(serverPid, page, pictures) {
    await page.waitForTimeout(1500); // let the load's own work finish
    const f0 = await pictures();
    const t0 = ticksOfBrowser(serverPid);
    const w0 = performance.now();
    await page.waitForTimeout(seconds * 1000);
    const t1 = ticksOfBrowser(serverPid);
    const wall = (performance.now() - w0) / 1000;
    return { percent: ((t1 - t0) / clockTicks / wall) * 100, pictures: (await pictures()) - f0 };
}

// The served folder holds only the page's own files.
const pageFiles = readdirSync(options.web)
    .map((name) => ({ name, bytes: statSync(join(options.web, name)).size }))
    .sort((a, b) => b.bytes - a.bytes);
const pageBytes = pageFiles.reduce((sum, f) => sum + f.bytes, 0);

const { launchChromium, startPageServer } = await import(pathToFileURL(join(here, "..", "tests", "web", "browser.mjs")).href);
const { server, address } = await startPageServer(options.web);
const browser = await launchChromium(chromium, options.browser);

try {
    // Start to first picture, each load in a fresh context (nothing cached, no storage).
    const times = [];
    for (let i = 0; i < loads; i++) {
        const context = await browser.newContext();
        const page = await context.newPage();
        await page.goto(address);
        await page.waitForFunction(() => window.quadhPage && quadhPage.run.firstPicture !== null, null, {
            timeout: 30000,
        });
        times.push(await page.evaluate(() => quadhPage.run.firstPicture));
        await context.close();
    }
    times.sort((a, b) => a - b);
    const median = times[Math.floor(times.length / 2)];

    // The browser's CPU: first with a blank page, then waiting at the front menu's prompt.
    const [across, down] = (options.window || "1280x720").split("x").map(Number);
    const window = { width: across, height: down };
    const context = await browser.newContext({ viewport: window });
    const page = await context.newPage();
    await page.goto("about:blank");
    const blank = (await cpuPercent(server.pid, page, async () => 0)).percent;
    await page.goto(address);
    await page.waitForFunction(() => window.quadhPage && quadhPage.run.firstPicture !== null, null, {
        timeout: 30000,
    });
    for (let i = 0; i < 4; i++) await page.keyboard.press("Space"); // the loading screens and the titles
    await page.waitForFunction(
        () => quadhPage.run.lines.some((line) => JSON.parse(line).ev === "read_line") && quadhPage.run.idle,
        null,
        { timeout: 30000 },
    );
    const { percent: waiting, pictures: frames } = await cpuPercent(server.pid, page, () =>
        page.evaluate(() => quadhPage.run.frames),
    );

    console.log(
        `figure: web page files: ${(pageBytes / 1024).toFixed(0)} KB in ${pageFiles.length} files (aim: under 300 KB; ` +
            pageFiles.map((f) => `${f.name} ${(f.bytes / 1024).toFixed(1)}`).join(", ") +
            ")",
    );
    const range = `${times[0].toFixed(0)} ... ${times[times.length - 1].toFixed(0)} ms`;
    console.log(
        `figure: web page start to first picture: median ${median.toFixed(0)} ms ` +
            `of ${loads} loads (${range}; aim: under 150 ms)`,
    );
    console.log(
        `figure: web page browser CPU at a prompt for ${seconds} s: ${waiting.toFixed(2)} % of one core; ` +
            `a blank page: ${blank.toFixed(2)} % (aim: under 2 %; ` +
            `${window.width} x ${window.height} window, ${frames} cursor pictures meanwhile)`,
    );
} finally {
    await browser.close();
    server.kill();
}
