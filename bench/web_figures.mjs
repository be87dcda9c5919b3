// The web page's figures:
// - the page's files: the bytes of everything in the served folder but the compressed
//   copies, which is what a first visit fetches (and the service worker keeps);
// - one first visit on the wire: the bytes the browser received, compressed, beside the
//   same files' own bytes, and how often each file was fetched (once, the page and its
//   service worker together);
// and two measured in the system's Chromium:
// - start to first picture: from the start of the page's load to the first picture on the
//   canvas (the loading screen), over several fresh loads;
// - the browser's CPU while the page waits at a prompt (the front menu, cursor blinking),
//   beside the same browser holding a blank page, measured in the same run.
//   node web_figures.mjs --web SITE --browser CHROMIUM --playwright DIR [--seconds S] [--loads N]
//                        [--window WxH]   (the window of the CPU figure, 1280x720 unless told)
import { spawnSync } from "node:child_process";
import { mkdtempSync, readdirSync, readFileSync, statSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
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

// The served folder holds only the page's own files, and compressed copies of them.
const pageFiles = readdirSync(options.web)
    .filter((name) => !/\.(br|gz)$/.test(name))
    .map((name) => ({ name, bytes: statSync(join(options.web, name)).size }))
    .sort((a, b) => b.bytes - a.bytes);
const pageBytes = pageFiles.reduce((sum, f) => sum + f.bytes, 0);

const { launchChromium, startPageServer } = await import(pathToFileURL(join(here, "..", "tests", "web", "browser.mjs")).href);
// The server notes every answer, for the first visit's figure.
const served = join(mkdtempSync(join(tmpdir(), "quadh-web-")), "served");
process.env.QUADH_SERVE_LOG = served;
const { server, address } = await startPageServer(options.web);
const browser = await launchChromium(chromium, options.browser);

// One first visit, with the offline copy made: what came over the wire (bodies as sent,
// compressed where the browser accepts it) and how often each file was asked for.
async function firstVisit() {
    const context = await browser.newContext();
    const page = await context.newPage();
    writeFileSync(served, "");
    await page.goto(address);
    await page.waitForFunction(() => window.quadhPage && quadhPage.run.firstPicture !== null, null, { timeout: 30000 });
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForTimeout(1000);
    await context.close();
    const fetched = new Map();
    let wire = 0,
        raw = 0;
    for (const line of readFileSync(served, "utf8").trim().split("\n")) {
        const [path, bytes] = line.split(" ");
        fetched.set(path, (fetched.get(path) || 0) + 1);
        wire += Number(bytes);
        const name = path === "/" ? "index.html" : path.slice(1);
        if (pageFiles.some((f) => f.name === name)) raw += statSync(join(options.web, name)).size;
    }
    return { wire, raw, fetched };
}

// Lighthouse 12's scores in the same Chromium, where the tool is at hand (npm install -g
// lighthouse@12, or LIGHTHOUSE naming it): a figure, noisy on a busy machine.
function lighthouse(preset) {
    const tool = process.env.LIGHTHOUSE || "lighthouse";
    const flags = ["--headless", "--disable-gpu", ...(process.getuid && process.getuid() === 0 ? ["--no-sandbox"] : [])];
    const result = spawnSync(
        tool,
        [address, "--quiet", "--output=json", "--output-path=stdout", `--chrome-flags=${flags.join(" ")}`,
            ...(preset === "desktop" ? ["--preset=desktop"] : [])],
        { encoding: "utf8", env: { ...process.env, CHROME_PATH: options.browser }, maxBuffer: 64 << 20 },
    );
    if (result.status !== 0) return null;
    const categories = JSON.parse(result.stdout).categories;
    return ["performance", "accessibility", "best-practices", "seo"]
        .map((name) => `${name} ${Math.round(categories[name].score * 100)}`)
        .join(", ");
}

try {
    const visit = await firstVisit();
    const again = [...visit.fetched].filter(([, n]) => n > 1).map(([path, n]) => `${path} ${n} times`);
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
    console.log(
        `figure: web page first visit on the wire: ${(visit.wire / 1024).toFixed(0)} KB of bodies, compressed, ` +
            `beside ${(visit.raw / 1024).toFixed(0)} KB of the same files raw; ${visit.fetched.size} files, ` +
            (again.length ? `fetched more than once: ${again.join(", ")}` : "each fetched once"),
    );
    for (const preset of ["desktop", "mobile"]) {
        const scores = lighthouse(preset);
        console.log(
            scores === null
                ? `figure: web page Lighthouse ${preset}: none, no lighthouse on this machine (npm install -g lighthouse@12)`
                : `figure: web page Lighthouse ${preset}: ${scores}`,
        );
    }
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
