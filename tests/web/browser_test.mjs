// The web build in a real browser, held against the scripted run: the same keys typed on
// the page and given to `quadh --headless` must show the same pictures (the blinking cursor
// in either phase, since the page runs on real time), produce the same prompts, answers and
// tones, and write the same save file, which outlives a reload of the page. The page's
// reading of the keyboard is checked key by key against the window's through the shared
// key table, and what the page reads aloud to a screen reader against the console's text.
//   node browser_test.mjs --quadh QUADH --probe KEYMAP_PROBE --web BUILD_WEB --data DATA
//                         --browser CHROMIUM --work FOLDER
import { execFileSync, spawnSync } from "node:child_process";
import { copyFileSync, mkdirSync, readFileSync, readdirSync, rmSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { pathToFileURL } from "node:url";

import { chromium } from "playwright-core";
import { createRequire } from "node:module";

import { launchChromium, startPageServer } from "./browser.mjs";
import { parseKeyScript, pressCode, segments, tapSteps, typeSteps } from "./keys.mjs";
import { readColourPng, readIndexedPng, vgaPalette } from "./png.mjs";

// The accessibility audit, injected into the page by the test.
const axeScript = createRequire(import.meta.url).resolve("axe-core/axe.min.js");

const options = {};
for (let i = 2; i + 1 < process.argv.length; i += 2)
    options[process.argv[i].replace(/^--/, "")] = process.argv[i + 1];
for (const name of ["quadh", "probe", "web", "data", "browser", "work"]) {
    if (!options[name]) throw new Error(`--${name} is missing`);
}

const failures = [];
function check(condition, message) {
    if (!condition) {
        failures.push(message);
        console.log(`FAIL: ${message}`);
    }
    return condition;
}
function passed(message) {
    console.log(`ok: ${message}`);
}

// --- the scripts ------------------------------------------------------------------------
// A shot stands on a line of its own: the scripted run is repeated up to each shot, and
// its trace up to there says which prompts and answers the page must have shown by then.

// From the loading screen and the two titles to a new game; a Korean answer on the way (the
// mode key, a syllable, Caps Lock on a letter); a machine bought and listed, the arcade
// operated, the game saved.
const newGameScript = `
Space Space Space Space     # loading screens and the two titles
shot:front_menu
LShift+Space "rk" CapsLock r CapsLock Enter   # 각: no such item, the menu again
LShift+Space                # back to English
"1" Enter "1" Enter Space   # a new game in the first arcade
shot:status
"2" Enter "1" Enter "3" Enter Space   # maker line 1, game 3
"1" Enter Space             # into slot 1
"1" Enter Space             # the machine list
"3" Enter                   # operate
"7" Enter                   # save
shot:saved
`;

// After a reload: the titles, a Korean answer typed with the 한/영 key, then "2": the saved
// game resumes at its status screen.
const resumeScript = `
Space Space Space Space
LShift+Space "rk" Backspace "j" Enter   # 거: no such item
LShift+Space
"2" Enter
shot:resumed
`;

// Another saved game, for the page's "load save" link.
const otherGameScript = `
Space Space Space Space
"1" Enter "4" Enter Space   # the fourth arcade
"3" Enter "3" Enter         # operate twice
"7" Enter
shot:saved_other
`;

// The front menu's "3": the farewell screen, whose key ends the program.
const farewellScript = `
Space Space Space Space
"3" Enter
shot:farewell
`;

// "2" with no saved game: the file fault's report, whose key ends the program.
const noSaveScript = `
Space Space Space Space
"2" Enter
shot:no_save
`;

// On a phone, by taps alone: Korean typed at the front menu's prompt (no such item), then a
// new game, operated and saved.
const tapScript = `
Space Space Space Space
LShift+Space "gksrmf"       # 한글
shot:hangul
Enter
LShift+Space
"1" Enter "1" Enter Space   # a new game in the first arcade
"3" Enter                   # operate
"7" Enter                   # save
shot:saved_by_taps
`;

// Offline, after one visit: a new game started and saved.
const offlineScript = `
Space Space Space Space
"1" Enter "1" Enter Space
"7" Enter
shot:saved_offline
`;

// The screen read aloud, screen by screen: the four first screens, the front menu, a new
// game, the key its answer waits for, the status screen, the makers and one maker's games.
// `whole`: a new screen, said whole; else only the row that changed.
const readingSteps = [
    { keys: "", shot: "loading", whole: true },
    { keys: "Space", shot: "loaded", whole: true },
    { keys: "Space", shot: "title", whole: true },
    { keys: "Space", shot: "title_keys", whole: true },
    { keys: "Space", shot: "front_menu", whole: true },
    { keys: '"1" Enter', shot: "new_game", whole: true },
    { keys: '"1" Enter', shot: "its_key", whole: false },
    { keys: "Space", shot: "status", whole: true },
    { keys: '"2" Enter', shot: "makers", whole: true },
    { keys: '"1" Enter', shot: "games", whole: true },
];
function readingScript() {
    return readingSteps.map((step) => `${step.keys}\nshot:${step.shot}\n`).join("");
}

// --- the scripted run -------------------------------------------------------------------

const work = options.work;
rmSync(work, { recursive: true, force: true });
mkdirSync(work, { recursive: true });
const failureDir = join(work, "failures");

const rows = execFileSync(options.probe, ["--rows"], { encoding: "utf8" })
    .trim()
    .split("\n")
    .map((line) => JSON.parse(line));

const tracedEvents = new Set(["read_line", "line", "wait_key", "tone"]);
function comparable(event) {
    const { ev } = event;
    if (ev === "read_line") return { ev, col: event.col, row: event.row, max: event.max };
    if (ev === "line") return { ev, hex: event.hex };
    if (ev === "tone") return { ev, hz: event.hz, ms: event.ms };
    return { ev };
}

let runNumber = 0;
// Runs `quadh --headless` in a fresh folder holding the data files (and `save`, if given).
function scriptedRun(script, save) {
    const dir = join(work, `run${++runNumber}`);
    mkdirSync(join(dir, "shots"), { recursive: true });
    for (const file of ["pl.dat", "game.dat"]) copyFileSync(join(options.data, file), join(dir, file));
    if (save) copyFileSync(save, join(dir, "quadh.sav"));
    writeFileSync(join(dir, "keys"), script);
    const result = spawnSync(
        options.quadh,
        ["--headless", "--keys", "keys", "--trace", "trace", "--shots", "shots"],
        { cwd: dir, encoding: "utf8" },
    );
    if (result.status !== 0 && result.status !== 3) {
        throw new Error(
            `quadh --headless ended with status ${result.status}: ${result.error || result.stderr}`,
        );
    }
    const events = readFileSync(join(dir, "trace"), "utf8")
        .trim()
        .split("\n")
        .map((l) => JSON.parse(l));
    return {
        dir,
        events: events.filter((e) => tracedEvents.has(e.ev)).map(comparable),
        save: join(dir, "quadh.sav"),
        report: result.stderr.trim(),
    };
}

// Each shot of a script with what the scripted run had shown and done up to it.
function expectations(script, save) {
    const lines = script.split("\n");
    const out = [];
    lines.forEach((line, i) => {
        const shot = line.trim().match(/^shot:(\S+)$/);
        if (!shot) return;
        const run = scriptedRun(lines.slice(0, i + 1).join("\n") + "\n", save);
        const file = join(run.dir, "shots", `${shot[1]}.png`);
        out.push({
            name: shot[1],
            events: run.events,
            picture: readIndexedPng(readFileSync(file)),
            file,
            save: run.save,
            report: run.report,
        });
    });
    return out;
}

const newGame = expectations(newGameScript, null);
const savedGame = newGame[newGame.length - 1].save;
const resumed = expectations(resumeScript, savedGame);
const otherGame = expectations(otherGameScript, null);
const otherSave = otherGame[otherGame.length - 1].save;
// A load starts the game anew at its first screen; "2" there resumes the loaded save.
const resumeAtOnceScript = `
Space Space Space Space
"2" Enter
shot:resumed_at_once
`;
const resumedOther = expectations(resumeAtOnceScript, otherSave);
const farewell = expectations(farewellScript, null)[0];
const tapped = expectations(tapScript, null);
const offline = expectations(offlineScript, null);
const noSave = expectations(noSaveScript, null)[0];
const readAloud = expectations(readingScript(), null);
check(!readFileSync(savedGame).equals(readFileSync(otherSave)), "the two saved games differ");

// --- pictures ---------------------------------------------------------------------------

const width = 640,
    height = 480;

// The same picture, or the same but for one cell or two neighbouring cells of the prompt's
// row shown complemented: the cursor, or a syllable in progress, in its other phase.
function comparePictures(expected, actual, prompt) {
    const cells = new Map();
    for (let i = 0; i < width * height; i++) {
        if (expected[i] === actual[i]) continue;
        const key = `${Math.floor((i % width) / 8)},${Math.floor(i / width / 16)}`;
        cells.set(key, (cells.get(key) || 0) + 1);
    }
    if (cells.size === 0) return "";
    const list = [...cells.keys()].map((k) => k.split(",").map(Number));
    const describe = list
        .slice(0, 8)
        .map(([x, y]) => `(${x}, ${y})`)
        .join(" ");
    if (list.length > 2) return `${list.length} cells differ: ${describe} ...`;
    for (const [x, y] of list) {
        for (let dy = 0; dy < 16; dy++) {
            for (let dx = 0; dx < 8; dx++) {
                const i = (y * 16 + dy) * width + x * 8 + dx;
                if (actual[i] !== 15 - expected[i])
                    return `cell (${x}, ${y}) differs and is not the cursor's inversion`;
            }
        }
    }
    if (list.length === 2 && !(list[0][1] === list[1][1] && Math.abs(list[0][0] - list[1][0]) === 1)) {
        return `cells ${describe} differ and are not one syllable`;
    }
    if (prompt && (list.some(([, y]) => y !== prompt.row - 1) || list.some(([x]) => x < prompt.col - 1))) {
        return `cells ${describe} differ outside the prompt at (${prompt.col}, ${prompt.row})`;
    }
    return "";
}

async function canvasPixels(page) {
    const text = await page.evaluate((palette) => {
        const data = quadhPage.readPicture();
        const colours = new Map(palette.map((c, i) => [c, i]));
        let out = "";
        for (let i = 0; i < data.length; i += 4) {
            const colour = colours.get((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
            out += String.fromCharCode(colour === undefined ? 255 : colour);
        }
        return btoa(out);
    }, vgaPalette);
    return Uint8Array.from(Buffer.from(text, "base64"));
}

async function keepCanvas(page, name, expected) {
    mkdirSync(failureDir, { recursive: true });
    await page.locator("#screen").screenshot({ path: join(failureDir, `${name}-page.png`) });
    if (expected) copyFileSync(expected, join(failureDir, `${name}-scripted.png`));
    console.log(`   the page's picture is in ${join(failureDir, `${name}-page.png`)}`);
}

// A page of the game, loaded until its first picture.
async function firstPicture(page) {
    // The page lays itself out at the frame after the game tells the picture's size.
    await page.waitForFunction(
        () =>
            window.quadhPage &&
            quadhPage.run.firstPicture !== null &&
            document.getElementById("screen").getBoundingClientRect().width > 0,
        null,
        { timeout: 20000 },
    );
}

// A fresh browser context (nothing stored) with the page open in it.
async function freshPage(contextOptions) {
    const context = await browser.newContext(contextOptions);
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    await page.goto(address);
    await firstPicture(page);
    return { context, page, cdp };
}

// --- the browser ------------------------------------------------------------------------

const browser = await launchChromium(chromium, options.browser);
const { server, address } = await startPageServer(options.web);
const origin = new URL(address).origin;

try {
    const context = await browser.newContext({
        viewport: { width: 1400, height: 1000 },
        acceptDownloads: true,
    });
    // Nothing may come from anywhere but the page's own folder.
    const requests = [];
    await context.route("**/*", (route) => {
        const url = route.request().url();
        requests.push(url);
        if (new URL(url).origin === origin || url.startsWith("data:") || url.startsWith("blob:"))
            route.continue();
        else route.abort();
    });
    const page = await context.newPage();
    const problems = [];
    page.on("pageerror", (error) => problems.push(`page error: ${error.message}`));
    page.on("console", (message) => {
        if (message.type() === "error") problems.push(`console: ${message.text()}`);
    });
    page.on("response", (response) => {
        if (response.status() >= 400) problems.push(`${response.status()} for ${response.url()}`);
    });
    const cdp = await context.newCDPSession(page);

    async function openPage() {
        await page.goto(address);
        await firstPicture(page);
    }

    // Waits until the page has shown `count` events and sits idle with no key left.
    async function settle(count, what, expected, onPage = page) {
        try {
            await onPage.waitForFunction(
                (n) => quadhPage.run.idle && quadhPage.run.keysWaiting === 0 && quadhPage.run.lineCount >= n,
                count,
                { timeout: 20000 },
            );
        } catch {
            const run = await onPage.evaluate(() => quadhPage.run);
            const last = (list) =>
                list
                    .slice(-4)
                    .map((e) => JSON.stringify(e))
                    .join(" ");
            throw new Error(
                `${what}: the page did not come to rest after ${count} events ` +
                    `(${run.lineCount} so far, idle ${run.idle}, ${run.keysWaiting} keys waiting; ` +
                    `the page's last: ${last(run.lines.map((line) => JSON.parse(line)))}` +
                    (expected ? `; the scripted run's last: ${last(expected)}` : "") +
                    ")",
            );
        }
        return onPage.evaluate(() =>
            quadhPage.run.lines
                .map((line) => JSON.parse(line))
                .filter((e) => ["read_line", "line", "wait_key", "tone"].includes(e.ev))
                .map((e) =>
                    e.ev === "read_line"
                        ? { ev: e.ev, col: e.col, row: e.row, max: e.max }
                        : e.ev === "line"
                          ? { ev: e.ev, hex: e.hex }
                          : e.ev === "tone"
                            ? { ev: e.ev, hz: e.hz, ms: e.ms }
                            : { ev: e.ev },
                ),
        );
    }

    // Types a script into the page and holds each of its shots against the scripted run's.
    async function playAndCompare(script, expected, label, typing = {}) {
        const parts = segments(parseKeyScript(script, rows));
        for (let i = 0; i < parts.length; i++) {
            await typeSteps(page, cdp, parts[i].steps, typing);
            const want = expected[i];
            if (!want) continue;
            const events = await settle(want.events.length, `${label}, ${want.name}`, want.events);
            const sameEvents = JSON.stringify(events) === JSON.stringify(want.events);
            if (
                !check(
                    sameEvents,
                    `${label}, ${want.name}: the page's prompts, answers and tones are the scripted run's`,
                )
            ) {
                const at = events.findIndex((e, k) => JSON.stringify(e) !== JSON.stringify(want.events[k]));
                console.log(
                    `   first difference at event ${at}: page ${JSON.stringify(events[at])}, ` +
                        `scripted ${JSON.stringify(want.events[at])}`,
                );
            }
            const prompt = [...want.events].reverse().find((e) => e.ev === "read_line");
            const fault = comparePictures(want.picture.pixels, await canvasPixels(page), prompt);
            if (
                check(
                    fault === "",
                    `${label}, ${want.name}: the canvas shows the scripted run's picture` +
                        (fault ? ` (${fault})` : ""),
                )
            ) {
                passed(`${label}, ${want.name}: same picture, same ${events.length} events`);
            } else {
                await keepCanvas(page, want.name, want.file);
            }
        }
    }

    async function downloadSave() {
        const [download] = await Promise.all([
            page.waitForEvent("download", { timeout: 10000 }).catch(async () => {
                throw new Error(`download save gave no file (the page says: ${await page.textContent("#note")})`);
            }),
            page.click("#download"),
        ]);
        check(download.suggestedFilename() === "quadh.sav", "the download is called quadh.sav");
        return readFileSync(await download.path());
    }

    // The saved game as the page's storage holds it (downloading it each time would run
    // into the browser's limit on downloads in a row).
    async function storedSave() {
        const bytes = await page.evaluate(() => {
            try {
                return Array.from(FS.readFile("/save/quadh.sav"));
            } catch {
                return null;
            }
        });
        return bytes === null ? null : Buffer.from(bytes);
    }

    await openPage();
    passed(
        `the page shows its first picture ` +
            `${Math.round(await page.evaluate(() => quadhPage.run.firstPicture))} ms after it began`,
    );

    // The picture: a whole-number scale, sharp pixels, centred on black.
    const look = await page.evaluate(() => {
        const canvas = document.getElementById("screen");
        const box = canvas.getBoundingClientRect();
        return {
            width: box.width * devicePixelRatio,
            height: box.height * devicePixelRatio,
            left: box.left,
            top: box.top,
            right: innerWidth - box.right,
            rendering: getComputedStyle(canvas).imageRendering,
            background: getComputedStyle(document.body).backgroundColor,
        };
    });
    check(
        look.width === 1280 && look.height === 960,
        `the picture is shown twice its size in a 1400 x 1000 window (${look.width} x ${look.height})`,
    );
    check(look.rendering === "pixelated", `the canvas is drawn with sharp pixels (${look.rendering})`);
    check(Math.abs(look.left - look.right) <= 1, "the picture is centred");
    check(look.background === "rgb(0, 0, 0)", `the page is black (${look.background})`);
    // What the screen shows, on the loading screen (no cursor): every picture pixel as a
    // 2 x 2 block of its own colour, nothing smoothed.
    const shown = readColourPng(
        await page.screenshot({ clip: { x: look.left, y: look.top, width: 1280, height: 960 } }),
    );
    const picture = await canvasPixels(page);
    let blurred = 0;
    for (let y = 0; y < 960; y++) {
        for (let x = 0; x < 1280; x++) {
            if (shown.pixels[y * 1280 + x] !== vgaPalette[picture[(y >> 1) * width + (x >> 1)]]) blurred++;
        }
    }
    check(
        blurred === 0,
        `the screen shows the picture at twice its size with sharp pixels (${blurred} pixels off)`,
    );
    check(
        picture.some((c) => c !== 0),
        "the first picture is not blank",
    );

    await playAndCompare(newGameScript, newGame, "new game");
    check(
        (await page.evaluate(() => quadhPage.run.saves)) === 1,
        "the save was counted done once the storage had it",
    );
    check(
        (await downloadSave()).equals(readFileSync(savedGame)),
        "download save gives the scripted run's quadh.sav, byte for byte",
    );

    await openPage(); // a reload: the saved game must still be there
    await playAndCompare(resumeScript, resumed, "after a reload", { modeKey: "Lang1" });

    // "load save" reads the chosen file with the game's reader first: what is no save is
    // refused, and the saved game stays byte for byte as it was.
    async function chooseFile(file, waitFor) {
        await page.evaluate(() => (document.getElementById("note").textContent = ""));
        await page.setInputFiles("#file", file);
        await page.waitForFunction(
            (pattern) =>
                new RegExp(pattern).test(document.getElementById("note").textContent) ||
                document.querySelector("dialog[open]") !== null,
            waitFor,
            { timeout: 10000 },
        );
    }
    let seed = 12345;
    const random = Buffer.alloc(30000);
    for (let i = 0; i < random.length; i++) random[i] = (seed = (seed * 1103515245 + 12345) >>> 0) >>> 24;
    const notSaves = [
        { name: "empty.sav", buffer: Buffer.alloc(0), fault: "(Input past end of file)" },
        { name: "random.sav", buffer: random, fault: "" },
        { name: "notes.txt", buffer: Buffer.from("Monday: 3 machines, 2 games\r\nTuesday, more\r\n"), fault: "Input past end of file" },
        { name: "numbers.txt", buffer: Buffer.from("1 2 3\n".repeat(40)), fault: "not laid out" },
        { name: "huge.sav", buffer: Buffer.alloc(2000000), fault: "more than 1048576 bytes" },
    ];
    // A file far too large for a save is refused by its size, before it is read.
    await page.evaluate(() => {
        window.readSizes = [];
        const read = Blob.prototype.arrayBuffer;
        Blob.prototype.arrayBuffer = function () {
            readSizes.push(this.size);
            return read.call(this);
        };
    });
    const savedBefore = readFileSync(savedGame);
    for (const file of notSaves) {
        await chooseFile({ name: file.name, mimeType: "application/octet-stream", buffer: file.buffer }, "Not a save");
        const note = await page.textContent("#note");
        check(
            /^저장 파일이 아닙니다 \(.+\) \/ Not a save of this game \(.+\)$/.test(note) &&
                note.includes(file.fault) &&
                !(await page.isVisible("dialog")),
            `load save refuses ${file.name} and names the fault, asking nothing (${note})`,
        );
        check((await storedSave()).equals(savedBefore), `after ${file.name} the saved game is unchanged`);
    }
    const readSizes = await page.evaluate(() => readSizes);
    check(readSizes.every((size) => size <= 1048576), `no file larger than the game reads is read (${readSizes.join(", ")})`);
    // A real save replaces the current one only once the player says so.
    const replaceButton = page.getByRole("button", { name: "바꾸기 / replace" });
    const cancelButton = page.getByRole("button", { name: "그만두기 / cancel" });
    await chooseFile(otherSave, "loaded");
    check(
        await page.getByRole("dialog", { name: /Replace the saved game/ }).isVisible(),
        "load save asks before it replaces a saved game, the question the dialog's name",
    );
    await cancelButton.click();
    check((await storedSave()).equals(savedBefore), "answered no, the saved game is unchanged");
    // A load or a bring back starts the game anew at its first screen, saying that "2"
    // continues the save there.
    async function restarted(act, pattern) {
        await Promise.all([
            page.waitForEvent("load", { timeout: 20000 }).catch(async () => {
                throw new Error(
                    `no new start (the page says: ${await page.textContent("#note")}; ` +
                        `asking: ${await page.evaluate(() => document.querySelector("dialog[open]")?.textContent)})`,
                );
            }),
            act(),
        ]);
        await firstPicture(page);
        await page.waitForFunction(
            (p) => new RegExp(p).test(document.getElementById("note").textContent) && quadhPage.run.idle,
            pattern,
            { timeout: 10000 },
        );
        check(/choose 2/.test(await page.textContent("#note")), `the note says that 2 continues (${pattern})`);
    }
    await chooseFile(otherSave, "loaded");
    await restarted(() => replaceButton.click(), "loaded");
    check((await storedSave()).equals(readFileSync(otherSave)), "answered yes, the chosen save is the saved game");
    check(
        (await page.evaluate(() => quadhPage.run.lines.filter((l) => JSON.parse(l).ev === "line").length)) === 0,
        "after a load the game starts anew at its first screen",
    );
    // The replaced one comes back with one button, and the two change places again.
    const bringBack = page.getByRole("button", { name: /되돌리기 \/ bring back/ });
    async function pressBringBack() {
        await restarted(() => bringBack.click(), "back");
        await page.waitForFunction(() => document.activeElement === document.getElementById("screen"), null, {
            timeout: 10000,
        });
    }
    await pressBringBack();
    check((await storedSave()).equals(savedBefore), "bring back restores the replaced save");
    await pressBringBack();
    check((await storedSave()).equals(readFileSync(otherSave)), "bring back again gives the chosen save");
    passed("load save: no save refused, a save replaced only when asked, the replaced one kept");
    // While the storage fails, neither a load nor a bring back changes what the game would
    // load: the page keeps the files that the storage still holds.
    await page.evaluate(() => {
        window.keptSyncfs = FS.syncfs;
        FS.syncfs = (populate, done) => setTimeout(() => done(new Error("storage refused")), 0);
    });
    const storedPrevious = () => page.evaluate(() => Array.from(FS.readFile("/save/quadh.sav.previous")));
    const previousBefore = JSON.stringify(await storedPrevious());
    const refused = [
        ["a load", () => chooseFile(savedGame, "stored").then(() => replaceButton.click())],
        ["a bring back", () => bringBack.click()],
    ];
    for (const [what, act] of refused) {
        await page.evaluate(() => (document.getElementById("note").textContent = ""));
        await act();
        await page.waitForFunction(() => /could not be stored/.test(document.getElementById("note").textContent), null, {
            timeout: 10000,
        });
        check(
            (await storedSave()).equals(readFileSync(otherSave)) && JSON.stringify(await storedPrevious()) === previousBefore,
            `${what} that the storage refuses leaves the saves as the storage holds them`,
        );
    }
    await page.evaluate(() => (FS.syncfs = window.keptSyncfs));
    // "2" at the front menu resumes the loaded game.
    const want = resumedOther[resumedOther.length - 1];
    await typeSteps(page, cdp, segments(parseKeyScript(resumeAtOnceScript, rows))[0].steps);
    await settle(want.events.length, "load save");
    const wantPrompt = [...want.events].reverse().find((e) => e.ev === "read_line");
    const fault = comparePictures(want.picture.pixels, await canvasPixels(page), wantPrompt);
    if (
        check(
            fault === "",
            `load save, then 2: the status screen of the loaded game${fault ? ` (${fault})` : ""}`,
        )
    ) {
        passed("load save: the loaded game resumes");
    } else {
        await keepCanvas(page, "loaded", want.file);
    }
    // "8" and "3": the farewell; its key ends the program, and the page says so.
    const beforeFarewell = await page.evaluate(() => quadhPage.run.lineCount);
    await typeSteps(page, cdp, parseKeyScript('"8" Enter "3" Enter', rows));
    await settle(beforeFarewell + 4, "farewell");
    const farewellFault = comparePictures(farewell.picture.pixels, await canvasPixels(page), null);
    check(farewellFault === "", `the farewell screen${farewellFault ? ` (${farewellFault})` : ""}`);
    await typeSteps(page, cdp, parseKeyScript("Space", rows));
    await page.waitForFunction(() => quadhPage.run.exitStatus !== null, null, { timeout: 10000 });
    check(
        (await page.evaluate(() => quadhPage.run.exitStatus)) === 0,
        "the farewell's key ends the program with status 0",
    );
    check(/ended/.test(await page.textContent("#note")), "the page says that the game has ended");

    // The page offers to start again, and the game starts from its beginning.
    const startAgain = page.getByRole("button", { name: "다시 시작 / start again" });
    check(await startAgain.isVisible(), "after the farewell the page offers to start again");
    // The wait is for the new page: the old one, ended, may look the same.
    await Promise.all([page.waitForEvent("load", { timeout: 20000 }), startAgain.click()]);
    await page.waitForFunction(() => window.quadhPage && quadhPage.run.firstPicture !== null && quadhPage.run.idle, null, {
        timeout: 20000,
    });
    check(!(await startAgain.isVisible()), "started again, the game runs and the offer is gone");
    check(
        (await downloadSave()).equals(readFileSync(otherSave)),
        "the loaded save is kept over a reload, byte for byte",
    );

    // A page with nothing stored: "2" gives the file fault's report, here and under the picture.
    {
        const fresh = await browser.newContext({ viewport: { width: 1400, height: 1000 } });
        const faultPage = await fresh.newPage();
        const faultCdp = await fresh.newCDPSession(faultPage);
        await faultPage.goto(address);
        await firstPicture(faultPage);
        // Controls that do nothing here still give the keys back to the game: download with
        // no save, and load save whose file chooser is left without a choice.
        const onScreen = () => faultPage.evaluate(() => document.activeElement === document.getElementById("screen"));
        await faultPage.click("#download");
        check(
            /No saved game yet/.test(await faultPage.textContent("#note")) && (await onScreen()),
            "download save with no save says so and gives the keys back to the game",
        );
        await Promise.all([faultPage.waitForEvent("filechooser", { timeout: 10000 }), faultPage.click("#load")]);
        check(await onScreen(), "load save gives the keys back to the game, though no file is chosen");
        await typeSteps(faultPage, faultCdp, segments(parseKeyScript(noSaveScript, rows))[0].steps);
        const events = await settle(noSave.events.length, "no saved game", noSave.events, faultPage);
        check(
            JSON.stringify(events) === JSON.stringify(noSave.events),
            "no saved game: the scripted run's prompts and waits",
        );
        const noSaveFault = comparePictures(noSave.picture.pixels, await canvasPixels(faultPage), null);
        check(
            noSaveFault === "",
            `no saved game: the fault's report on the screen${noSaveFault ? ` (${noSaveFault})` : ""}`,
        );
        const reported = await faultPage.evaluate(() => quadhPage.run.fault);
        check(
            reported !== null && noSave.report.includes(reported),
            `no saved game: the page reports ${JSON.stringify(reported)}, ` +
                `as the scripted run does (${JSON.stringify(noSave.report)})`,
        );
        await typeSteps(faultPage, faultCdp, parseKeyScript("Space", rows));
        await faultPage.waitForFunction(() => quadhPage.run.exitStatus !== null, null, { timeout: 10000 });
        check(
            (await faultPage.evaluate(() => quadhPage.run.exitStatus)) === 1,
            "no saved game: the key ends the program with status 1",
        );
        check(
            await faultPage.getByRole("button", { name: "다시 시작 / start again" }).isVisible(),
            "no saved game: the page offers to start again",
        );
        if (failures.length === 0)
            passed("the farewell and a file fault end the program as in the scripted run");
        await fresh.close();
    }

    const outside = requests.filter(
        (url) => !(new URL(url).origin === origin || url.startsWith("data:") || url.startsWith("blob:")),
    );
    check(
        outside.length === 0,
        `the page asks for nothing outside its folder${outside.length ? `: ${outside.join(", ")}` : ""}`,
    );
    const files = [
        ...new Set(requests.filter((u) => u.startsWith(origin)).map((u) => new URL(u).pathname)),
    ].sort();
    console.log(`   the page fetched: ${files.join(" ")}`);
    check(problems.length === 0, `no errors on the page${problems.length ? `: ${problems.join("; ")}` : ""}`);

    await checkReading();
    await checkTabs();
    await checkTabs(true);
    await checkKeyboard();
    await checkExplains(page);
    await checkLeaving();
    await checkOffline();
    await checkLayouts();
    await checkPlacement();
    await checkPhone({ width: 390, height: 844 }, { wholeGame: true, fullScreen: false });
    await checkPhone({ width: 844, height: 390 }, { wholeGame: false, fullScreen: true });
} catch (error) {
    check(false, `the test could not go on: ${error.message}`);
} finally {
    await browser.close();
    server.kill();
}

// --- the screen read aloud ---------------------------------------------------------------

// What a screen reader reads: the text of a live region as the page's accessibility tree
// has it (not the DOM's), one string per element.
async function spokenLines(cdp, id) {
    const { result } = await cdp.send("Runtime.evaluate", { expression: `document.getElementById(${JSON.stringify(id)})` });
    const { node } = await cdp.send("DOM.describeNode", { objectId: result.objectId });
    const { nodes } = await cdp.send("Accessibility.queryAXTree", { backendNodeId: node.backendNodeId, role: "StaticText" });
    return nodes.map((n) => n.name.value);
}

// Only what a reader ignores: blanks at either end of a row, runs of blanks, empty rows.
function asRead(lines) {
    return lines.map((line) => line.replace(/ +/g, " ").trim()).filter(Boolean);
}

// After each screen of readingSteps the live region says the console's text of the same keys
// in the scripted run (NAME.txt beside its shot); then Korean typed at the front menu is said
// syllable by syllable, Backspace says what it took and the mode key the mode; turned off the
// page says nothing, and remembers that over a reload; and without storage it still reads.
async function checkReading() {
    const { context, page, cdp } = await freshPage({ viewport: { width: 1400, height: 1000 } });
    const problems = [];
    page.on("pageerror", (error) => problems.push(error.message));
    const traced = (n) =>
        page.waitForFunction(
            (count) =>
                quadhPage.run.idle &&
                quadhPage.run.keysWaiting === 0 &&
                quadhPage.run.lines.filter((l) => /"ev":"(read_line|wait_key)"/.test(l)).length >= count,
            n,
            { timeout: 20000 },
        );
    const rowsOf = (shot) => readFileSync(shot.file.replace(/\.png$/, ".txt"), "utf8").split("\n");
    const said = () => spokenLines(cdp, "reading").then(asRead);
    let previous = null;
    for (const [i, step] of readingSteps.entries()) {
        const want = readAloud[i];
        await typeSteps(page, cdp, parseKeyScript(step.keys, rows));
        await traced(want.events.filter((e) => e.ev === "read_line" || e.ev === "wait_key").length);
        const rowsNow = rowsOf(want);
        const expected = asRead(step.whole ? rowsNow : rowsNow.filter((row, y) => row !== previous[y]));
        const got = await said();
        check(
            JSON.stringify(got) === JSON.stringify(expected),
            `read aloud, ${step.shot}: the live region says ${step.whole ? "the console's text" : "the row that changed"}` +
                (JSON.stringify(got) === JSON.stringify(expected) ? "" : ` (says ${JSON.stringify(got)}, not ${JSON.stringify(expected)})`),
        );
        previous = rowsNow;
    }
    check(
        (await page.getByRole("application", { name: "최강 쿼드홀 화면 / game screen" }).count()) === 1,
        "read aloud, the picture is still an application, its keys the game's",
    );

    // Korean at the front menu: each syllable said once complete, the same one twice when
    // typed twice; what Backspace takes, a jamo or a character; the mode both ways.
    await page.reload();
    await firstPicture(page);
    await typeSteps(page, cdp, parseKeyScript("Space Space Space Space", rows));
    await traced(5);
    const typedBefore = (await spokenLines(cdp, "typing")).length;
    await typeSteps(page, cdp, parseKeyScript('LShift+Space "gksrmf" Backspace Backspace Backspace Backspace "rkrk" LShift+Space', rows));
    const heard = [
        "한글", "한", "ㄹ 지움", "ㅡ 지움", "ㄱ 지움", "한 지움", "가", "가", "English",
    ];
    await page
        .waitForFunction((n) => document.getElementById("typing").childElementCount >= n, typedBefore + heard.length, { timeout: 10000 })
        .catch(() => {});
    const typed = (await spokenLines(cdp, "typing")).slice(typedBefore);
    check(
        JSON.stringify(typed) === JSON.stringify(heard),
        `read aloud, Korean typed is said as it composes (${JSON.stringify(typed)})`,
    );

    // Off: nothing said, at a new screen or a key; remembered over a reload.
    const control = page.getByRole("button", { name: "화면 읽기 / read the screen" });
    await control.click();
    check((await control.getAttribute("aria-pressed")) === "false", "read aloud, the control turns it off");
    check((await spokenLines(cdp, "reading")).length === 0 && (await spokenLines(cdp, "typing")).length === 0, "read aloud, off: the regions are emptied");
    const menuAgain = (await page.evaluate(() => quadhPage.run.lines.length)) + 2;
    await typeSteps(page, cdp, parseKeyScript('"1" Enter', rows));
    await page.waitForFunction((n) => quadhPage.run.idle && quadhPage.run.lines.length >= n, menuAgain, { timeout: 20000 });
    check(
        (await spokenLines(cdp, "reading")).length === 0 && (await spokenLines(cdp, "typing")).length === 0,
        "read aloud, off: a new screen and a typed key say nothing",
    );
    await page.reload();
    await firstPicture(page);
    await page.waitForFunction(() => quadhPage.run.idle, null, { timeout: 20000 });
    check(
        (await control.getAttribute("aria-pressed")) === "false" && (await spokenLines(cdp, "reading")).length === 0,
        "read aloud, off is remembered over a reload",
    );
    await control.click();
    check(
        JSON.stringify(await said()) === JSON.stringify(asRead(rowsOf(readAloud[0]))),
        "read aloud, turned on again it says the screen as it stands",
    );
    await typeSteps(page, cdp, parseKeyScript("Space", rows));
    await traced(2);
    check(
        JSON.stringify(await said()) === JSON.stringify(asRead(rowsOf(readAloud[1]))),
        "read aloud, turned on again the next screen is said",
    );
    check(problems.length === 0, `read aloud: no errors on the page${problems.length ? `: ${problems.join("; ")}` : ""}`);
    await context.close();

    // A browser that keeps nothing for the page: read aloud all the same, the control works.
    const bare = await browser.newContext({ viewport: { width: 1400, height: 1000 } });
    await bare.addInitScript(() =>
        Object.defineProperty(window, "localStorage", {
            get() {
                throw new DOMException("no storage", "SecurityError");
            },
        }),
    );
    const barePage = await bare.newPage();
    const bareProblems = [];
    barePage.on("pageerror", (error) => bareProblems.push(error.message));
    const bareCdp = await bare.newCDPSession(barePage);
    await barePage.goto(address);
    await firstPicture(barePage);
    await barePage.waitForFunction(() => quadhPage.run.idle, null, { timeout: 20000 });
    const bareSaid = asRead(await spokenLines(bareCdp, "reading"));
    const bareControl = barePage.getByRole("button", { name: "화면 읽기 / read the screen" });
    await bareControl.click();
    check(
        JSON.stringify(bareSaid) === JSON.stringify(asRead(rowsOf(readAloud[0]))) &&
            (await bareControl.getAttribute("aria-pressed")) === "false" &&
            bareProblems.length === 0,
        `read aloud without storage: on, said, turned off${bareProblems.length ? ` (${bareProblems.join("; ")})` : ""}`,
    );
    await bare.close();
    if (failures.length === 0) passed("the screen read aloud: each screen as the console's text, typing, the control");
}

// --- two tabs ---------------------------------------------------------------------------

// Two pages of one browser: one game. The second offers to play here; taking the game
// stops the first, which says so, and starts it anew in the taker; the holder's unsaved
// progress is asked about first; whichever tab saved last, "2" resumes that save, and a
// bring back restores exactly the save that was replaced.
// `plain`: a browser without Web Locks and BroadcastChannel, where localStorage stands in.
async function checkTabs(plain = false) {
    const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
    if (plain)
        await context.addInitScript(() => {
            Object.defineProperty(Navigator.prototype, "locks", { get: () => undefined });
            delete window.BroadcastChannel;
        });
    const open = async () => {
        const page = await context.newPage();
        const cdp = await context.newCDPSession(page);
        await page.goto(address);
        return { page, cdp };
    };
    const a = await open();
    await firstPicture(a.page);
    const b = await open();
    const playHere = (tab) => tab.page.getByRole("button", { name: "여기서 하기 / play here" });
    await playHere(b).waitFor({ timeout: 10000 });
    check(
        /open in another tab/.test(await b.page.textContent("#note")) &&
            (await b.page.evaluate(() => quadhPage.run.firstPicture === null && !quadhPage.run.holder)),
        `${plain ? "without Web Locks: " : ""}a second tab says the game is open in another tab, offers to play here, and runs no game`,
    );
    const type = (tab, keys) => typeSteps(tab.page, tab.cdp, parseKeyScript(keys, rows));
    const rest = (tab, test) =>
        tab.page.waitForFunction(
            (t) => quadhPage.run.idle && quadhPage.run.keysWaiting === 0 && new Function("run", t)(quadhPage.run),
            test,
            { timeout: 20000 },
        );
    const stored = (tab) => tab.page.evaluate(() => Array.from(FS.readFile("/save/quadh.sav")).join());
    // The status screen's fields, as the trace gives them at its prompt.
    const status = (tab) =>
        tab.page.evaluate(() => {
            const s = JSON.parse(quadhPage.run.lines[quadhPage.run.lines.length - 1]).state;
            return `day ${s.day}, month ${s.month}, money ${s.money}, slots ${JSON.stringify(s.slots)}`;
        });
    const take = async (taker, giver) => {
        await playHere(taker).click();
        await taker.page.waitForFunction(() => quadhPage.run.holder && quadhPage.run.firstPicture !== null && quadhPage.run.idle, null, {
            timeout: 20000,
        });
        await giver.page.waitForFunction(() => !quadhPage.run.holder, null, { timeout: 10000 });
    };
    // The first tab saves a new game; the second takes the game and resumes it.
    await type(a, 'Space Space Space Space "1" Enter "1" Enter Space "7" Enter');
    await rest(a, "return run.saves === 1");
    const first = await stored(a);
    await take(b, a);
    check(
        /played in another tab/.test(await a.page.textContent("#note")) && (await playHere(a).isVisible()),
        `${plain ? "without Web Locks: " : ""}the tab that gave the game up says so and offers to take it back`,
    );
    if (plain) {
        await context.close();
        return;
    }
    check(
        (await b.page.evaluate(() => quadhPage.run.lines.filter((l) => JSON.parse(l).ev === "line").length)) === 0,
        "the tab that takes the game starts it at its first screen",
    );
    await type(b, 'Space Space Space Space "2" Enter');
    await rest(b, "return run.lines.some((l) => JSON.parse(l).text === '2')");
    // It plays a day and saves: the newer save; the first tab takes the game back.
    await type(b, '"3" Enter "7" Enter');
    await rest(b, "return run.saves === 1");
    const second = await stored(b);
    const secondStatus = await status(b);
    check(second !== first, "the second tab's save is a newer one");
    await take(a, b);
    await type(a, 'Space Space Space Space "2" Enter');
    await rest(a, "return run.lines.some((l) => JSON.parse(l).text === '2')");
    check((await status(a)) === secondStatus, `"2" in the first tab resumes the newer save (${await status(a)})`);
    // With progress unsaved in the holder, taking the game asks first; no keeps it there.
    await type(a, '"3" Enter');
    await rest(a, "return run.unsaved");
    await playHere(b).click();
    const question = b.page.getByRole("dialog", { name: /unsaved progress/ });
    await question.waitFor({ timeout: 10000 });
    await b.page.getByRole("button", { name: "그만두기 / cancel" }).click();
    check(
        await a.page.evaluate(() => quadhPage.run.holder),
        "the other tab's unsaved progress is asked about first, and kept when the answer is no",
    );
    await playHere(b).click();
    await question.waitFor({ timeout: 10000 });
    await Promise.all([
        b.page.waitForFunction(() => quadhPage.run.holder && quadhPage.run.idle, null, { timeout: 20000 }),
        b.page.getByRole("button", { name: "여기서 하기 / play here" }).last().click(),
    ]);
    // In the taker, a load of the first save and a bring back: exactly the replaced save returns.
    check((await stored(b)) === second, "the taker reads the save as the storage holds it");
    await b.page.setInputFiles("#file", { name: "first.sav", mimeType: "application/octet-stream", buffer: Buffer.from(first.split(",").map(Number)) });
    await b.page.getByRole("button", { name: "바꾸기 / replace" }).waitFor({ timeout: 10000 });
    await Promise.all([b.page.waitForEvent("load", { timeout: 20000 }), b.page.getByRole("button", { name: "바꾸기 / replace" }).click()]);
    await firstPicture(b.page);
    check((await stored(b)) === first, "the loaded save is the saved game");
    await Promise.all([
        b.page.waitForEvent("load", { timeout: 20000 }),
        b.page.getByRole("button", { name: /되돌리기 \/ bring back/ }).click(),
    ]);
    await firstPicture(b.page);
    check((await stored(b)) === second, "bring back restores exactly the save that the load replaced");
    passed("two tabs play one game: taking it stops the other, and the newest save is the one resumed");
    await context.close();
}

// --- the keyboard -----------------------------------------------------------------------

// Every key of the table, under each modifier, pressed on a page that has only its own
// script (no program takes the keys away): the row and the modifier bits that the page
// queues must give the key that the window delivers for the same physical key.
async function checkKeyboard() {
    // No service worker: its fetches would pass by the route that keeps the program away.
    const context = await browser.newContext({ serviceWorkers: "block" });
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    await page.route("**/quadh.js", (route) => route.abort());
    await page.goto(address);
    await page.evaluate(
        (codes) => {
            codes.forEach((code, row) => quadhPage.addKey(code, row));
            window.lastKey = null;
            window.addEventListener("keydown", (e) => {
                window.lastKey = { code: e.code, prevented: e.defaultPrevented };
            });
        },
        rows.map((r) => r.code),
    );

    const states = [
        { name: "no modifier", hold: null, bits: 0 },
        { name: "left Shift", hold: "ShiftLeft", bits: 2 },
        { name: "right Shift", hold: "ShiftRight", bits: 1 },
        { name: "Ctrl", hold: "ControlLeft", bits: 4 },
        { name: "Alt", hold: "AltLeft", bits: 8 },
        { name: "Caps Lock", lock: "CapsLock", hold: null, bits: 64 },
        { name: "Caps Lock and right Shift", lock: "CapsLock", hold: "ShiftRight", bits: 65 },
        { name: "Num Lock", lock: "NumLock", hold: null, bits: 32 },
    ];
    const pressed = [];
    for (const state of states) {
        if (state.lock) await pressCode(page, cdp, state.lock, null);
        for (const row of rows) {
            await pressCode(page, cdp, row.code, state.hold);
            const seen = await page.evaluate(() => {
                document.activeElement.blur(); // Tab has moved the focus to a control
                return { key: quadhPage.takeKey(), last: window.lastKey, more: quadhPage.takeKey() };
            });
            pressed.push({ row, state, seen });
        }
        if (state.lock) await pressCode(page, cdp, state.lock, null);
    }
    // A desktop that makes the right Alt key its Hangul key: the key's value names it.
    await cdp.send("Input.dispatchKeyEvent", { type: "keyDown", code: "AltRight", key: "HangulMode" });
    await cdp.send("Input.dispatchKeyEvent", { type: "keyUp", code: "AltRight", key: "HangulMode" });
    const hangulMode = await page.evaluate(() => quadhPage.takeKey());

    // What the window delivers for each physical key, and what the page's reading gives.
    const lines = [];
    for (const p of pressed) {
        lines.push(`scancode ${p.row.scancode} ${p.state.bits}`);
        lines.push(p.seen.key ? `row ${p.seen.key[0]} ${p.seen.key[1]}` : "row -1 0");
    }
    const answers = execFileSync(options.probe, { input: lines.join("\n") + "\n", encoding: "utf8" })
        .trim()
        .split("\n");
    let wrong = 0;
    pressed.forEach((p, i) => {
        const window = answers[2 * i],
            web = answers[2 * i + 1];
        if (p.row.code === "F12" || p.row.code === "Tab") {
            // Left to the browser (Tab moves among the page's controls): no key for the
            // program, the browser's default untouched.
            if (p.seen.key !== null || (p.seen.last && p.seen.last.prevented)) {
                wrong++;
                console.log(`FAIL: ${p.row.code} with ${p.state.name} is taken from the browser`);
            }
            return;
        }
        if (
            p.row.code === "F11" ||
            (p.state.hold === "AltLeft" && (p.row.code === "Enter" || p.row.code === "NumpadEnter"))
        ) {
            // Full screen, as in the window: no key for the program.
            if (p.seen.key !== null) {
                wrong++;
                console.log(`FAIL: ${p.row.code} with ${p.state.name} reaches the program`);
            }
            return;
        }
        const fine =
            window === web &&
            p.seen.more === null &&
            p.seen.last &&
            p.seen.last.prevented &&
            p.seen.key &&
            p.seen.key[0] === p.row.row;
        if (!fine) {
            wrong++;
            if (wrong <= 12) {
                console.log(
                    `FAIL: ${p.row.code} with ${p.state.name}: ` +
                        `the window delivers ${window}, the page ${web} ` +
                        `(queued ${JSON.stringify(p.seen.key)}, ` +
                        `default prevented ${p.seen.last && p.seen.last.prevented})`,
                );
            }
        }
    });
    check(
        wrong === 0,
        `every key of the table under ${states.length} modifier states reads as in the window ` +
            `(${wrong} wrong)`,
    );
    const lang1 = rows.find((r) => r.code === "Lang1");
    check(
        hangulMode !== null && lang1 && hangulMode[0] === lang1.row,
        "a key whose value is HangulMode is the 한/영 key",
    );
    if (wrong === 0)
        passed(
            `${pressed.length} key presses read as in the window, F12 and Tab left to the browser, ` +
                "F11 and Alt+Enter full screen",
        );
    await context.close();
}

// --- the page's own words ----------------------------------------------------------------

// Every control named in Korean and English; help that opens, keeps the keys from the game
// and closes; Tab reaches the controls; a hint while the game lacks the focus; a file:
// address that says what to do.
async function checkExplains(page) {
    const unnamed = await page.evaluate(() =>
        [...document.querySelectorAll("#bar button, dialog button")]
            .map((b) => b.getAttribute("aria-label") || b.textContent.trim())
            .filter((name) => !/[가-힣].* \/ [A-Za-z]/.test(name)),
    );
    check(unnamed.length === 0, `every control is named in Korean and English${unnamed.length ? ` (not: ${unnamed.join(", ")})` : ""}`);
    check(
        (await page.getByRole("application", { name: "최강 쿼드홀 화면 / game screen" }).count()) === 1,
        "the picture is an application named in Korean and English, its keys the game's",
    );

    const before = await page.evaluate(() => quadhPage.run.lineCount);
    await page.getByRole("button", { name: "도움말 / help" }).click();
    const help = page.getByRole("dialog", { name: "도움말 / help" });
    check((await help.isVisible()) && /한\/영/.test(await help.textContent()), "help opens and names the 한/영 key");
    await page.keyboard.press("Digit1");
    await page.keyboard.press("Escape");
    check(!(await help.isVisible()), "Esc closes the help");
    // The dialog's close event gives the keys back to the game; the browser may run it
    // after input that comes later, so it is awaited before the Tab below.
    await page.waitForFunction(() => document.activeElement === document.getElementById("screen"), null, {
        timeout: 10000,
    });
    check(
        (await page.evaluate(() => quadhPage.run.lineCount + quadhPage.run.keysWaiting)) === before,
        "keys typed while the help is open do not reach the game",
    );

    await page.focus("#screen");
    await page.keyboard.press("Tab");
    check(
        await page.evaluate(() => document.activeElement.closest("#bar") !== null),
        "Tab moves from the picture to the page's controls",
    );
    // With a control focused the keys are its: a digit reaches no game, the page says so
    // around the picture, and Enter presses the control.
    const waitingBefore = await page.evaluate(() => quadhPage.run.lineCount + quadhPage.run.keysWaiting);
    await page.keyboard.press("Digit1");
    const marked = await page.evaluate(() => ({
        note: document.getElementById("note").textContent,
        outline: getComputedStyle(document.getElementById("screen")).outlineStyle,
        keys: quadhPage.run.lineCount + quadhPage.run.keysWaiting,
    }));
    check(
        marked.keys === waitingBefore && /keys now go to the button/.test(marked.note) && marked.outline === "dashed",
        `with a control focused a digit stays with the page, which says so around the picture (${marked.outline})`,
    );
    await page.focus("#show-help");
    await page.keyboard.press("Enter");
    check(await page.getByRole("dialog", { name: "도움말 / help" }).isVisible(), "Enter presses the focused control");
    await page.keyboard.press("Escape");
    await page.waitForFunction(() => document.activeElement === document.getElementById("screen"), null, { timeout: 10000 });
    await page.evaluate(() => dispatchEvent(new Event("blur")));
    check(/Click the picture/.test(await page.textContent("#note")), "without the focus the page says how to give it back");
    await page.evaluate(() => dispatchEvent(new Event("focus")));
    check(!/Click the picture/.test(await page.textContent("#note")), "with the focus back the hint is gone");

    const context = await browser.newContext();
    const filePage = await context.newPage();
    await filePage.goto(pathToFileURL(join(options.web, "index.html")).href);
    await filePage.waitForFunction(() => /\.\/web/.test(document.getElementById("note").textContent), null, {
        timeout: 10000,
    });
    passed("the page names its controls in Korean and English, helps, and says what to do from a file");
    await context.close();
}

// --- offline and installable -------------------------------------------------------------

// The manifest names the game in Korean and English and its icons are the game's palette;
// after one visit the page starts with no network, plays and saves.
async function checkOffline() {
    const { context, page, cdp } = await freshPage({ viewport: { width: 1280, height: 800 } });
    const manifest = await page.evaluate(async () => {
        const link = document.querySelector('link[rel="manifest"]');
        return (await fetch(link.href)).json();
    });
    check(
        /[가-힣]/.test(manifest.name) && /[A-Za-z]/.test(manifest.name) && manifest.icons.length >= 2,
        `the manifest names the game in Korean and English (${manifest.name}) with its icons`,
    );
    for (const icon of manifest.icons) {
        const bytes = Buffer.from(
            await page.evaluate(async (src) => Array.from(new Uint8Array(await (await fetch(src)).arrayBuffer())), icon.src),
        );
        let fine = false;
        try {
            // Every pixel one of the game's 16 colours (or see-through), the letter in yellow.
            const image = readIndexedPng(bytes, { clear: true });
            fine = `${image.width}x${image.height}` === icon.sizes && image.pixels.includes(14);
        } catch (error) {
            console.log(`   ${icon.src}: ${error.message}`);
        }
        check(fine, `the icon ${icon.src} is ${icon.sizes}, drawn in the game's colours`);
    }
    // Once the service worker holds the page's files, no network is needed.
    // A worker whose install fails never becomes ready: the wait is bounded.
    const kept = await page.evaluate(async () => {
        const ready = await Promise.race([
            navigator.serviceWorker.ready.then(() => true),
            new Promise((resolve) => setTimeout(() => resolve(false), 15000)),
        ]);
        if (!ready) return null;
        return (await (await caches.open("quadh-page")).keys()).map((request) => new URL(request.url).pathname);
    });
    // Every file of the served folder, and the folder itself; the worker's own script the
    // browser keeps by itself, and the compressed copies are the same files on the wire.
    const served = [
        "/",
        ...readdirSync(options.web)
            .filter((file) => file !== "sw.js" && !/\.(br|gz)$/.test(file))
            .map((file) => `/${file}`),
    ];
    const notKept = kept === null ? served : served.filter((path) => !kept.includes(path));
    check(
        notKept.length === 0,
        kept === null
            ? "the service worker is ready within 15 s"
            : `the service worker keeps every file of the page${notKept.length ? ` (not: ${notKept.join(" ")})` : ""}`,
    );
    await context.setOffline(true);
    await page.reload();
    await firstPicture(page);
    const steps = segments(parseKeyScript(offlineScript, rows))[0].steps;
    await typeSteps(page, cdp, steps);
    const want = offline[0];
    await page.waitForFunction(
        (n) => quadhPage.run.idle && quadhPage.run.keysWaiting === 0 && quadhPage.run.lineCount >= n && quadhPage.run.saves === 1,
        want.events.length,
        { timeout: 20000 },
    );
    const fault = comparePictures(want.picture.pixels, await canvasPixels(page), null);
    check(fault === "", `offline: the game plays as the scripted run${fault ? ` (${fault})` : ""}`);
    const stored = await page.evaluate(() => Array.from(FS.readFile("/save/quadh.sav")));
    check(Buffer.from(stored).equals(readFileSync(want.save)), "offline: the game saves, byte for byte the scripted run's");
    passed("installable, and offline after one visit the page starts, plays and saves");
    await context.close();
}

// --- leaving ---------------------------------------------------------------------------

// Closing the page with a game in progress that no save holds asks first; once saved, it
// does not. Without the browser's storage, a save asks too until it is downloaded.
async function checkLeaving() {
    let { context, page, cdp } = await freshPage({ viewport: { width: 1280, height: 800 } });
    const asked = [];
    page.on("dialog", (dialog) => {
        asked.push(dialog.type());
        dialog.dismiss();
    });
    async function leave() {
        const before = asked.length;
        await page.close({ runBeforeUnload: true });
        await new Promise((resolve) => setTimeout(resolve, 500));
        return asked.length > before;
    }
    // A new game with nothing played loses nothing; a day of business is progress.
    await typeSteps(page, cdp, parseKeyScript('Space Space Space Space "1" Enter "1" Enter Space', rows));
    await page.waitForFunction(() => quadhPage.run.idle, null, { timeout: 20000 });
    check(!(await page.evaluate(() => quadhPage.run.unsaved)), "a new game with nothing played is no unsaved progress");
    await typeSteps(page, cdp, parseKeyScript('"3" Enter', rows));
    await page.waitForFunction(() => quadhPage.run.unsaved && quadhPage.run.idle, null, { timeout: 20000 });
    check((await leave()) && asked.includes("beforeunload"), "leaving with unsaved progress asks first");
    check(!page.isClosed(), "answered no, the page stays");
    await typeSteps(page, cdp, parseKeyScript('"7" Enter', rows));
    await page.waitForFunction(() => quadhPage.run.saves === 1 && !quadhPage.run.unsaved, null, { timeout: 20000 });
    check(!(await leave()) && page.isClosed(), "leaving once the game is saved asks nothing");
    // Nothing played since the start or since continuing: nothing to ask.
    for (const [what, keys] of [
        ["at the first screen", ""],
        ["right after continuing", 'Space Space Space Space "2" Enter'],
    ]) {
        page = await context.newPage();
        page.on("dialog", (dialog) => {
            asked.push(dialog.type());
            dialog.dismiss();
        });
        cdp = await context.newCDPSession(page);
        await page.goto(address);
        await firstPicture(page);
        if (keys) {
            await typeSteps(page, cdp, parseKeyScript(keys, rows));
            await page.waitForFunction(() => quadhPage.run.lines.some((l) => JSON.parse(l).text === "2") && quadhPage.run.idle, null, {
                timeout: 20000,
            });
        } else await page.waitForFunction(() => quadhPage.run.idle, null, { timeout: 20000 });
        check(!(await leave()) && page.isClosed(), `leaving ${what} asks nothing`);
    }
    await context.close();

    // Without the browser's storage (none at all, or one that refuses) a save is only in
    // the page until it is downloaded.
    const noStorage = [
        ["no indexedDB", () => Object.defineProperty(window, "indexedDB", { value: undefined })],
        [
            "indexedDB refusing",
            () => {
                IDBFactory.prototype.open = () => {
                    throw new DOMException("refused", "InvalidStateError");
                };
            },
        ],
    ];
    for (const [how, script] of noStorage) {
        const bare = await browser.newContext({ viewport: { width: 1280, height: 800 } });
        await bare.addInitScript(script);
        page = await bare.newPage();
        page.on("dialog", (dialog) => {
            asked.push(dialog.type());
            dialog.dismiss();
        });
        const bareCdp = await bare.newCDPSession(page);
        await page.goto(address);
        await firstPicture(page);
        check(/cannot keep a saved game/.test(await page.textContent("#note")), `${how}: the page says it keeps no save`);
        await typeSteps(page, bareCdp, parseKeyScript('Space Space Space Space "1" Enter "1" Enter Space "7" Enter', rows));
        await page.waitForFunction(() => quadhPage.run.saves === 1 && !quadhPage.run.unsaved && quadhPage.run.idle, null, {
            timeout: 20000,
        });
        check((await leave()) && !page.isClosed(), `${how}: leaving a save not yet downloaded asks first`);
        await Promise.all([page.waitForEvent("download", { timeout: 10000 }), page.click("#download")]);
        check(!(await leave()) && page.isClosed(), `${how}: leaving once the save is downloaded asks nothing`);
        await bare.close();
    }
}

// --- the picture's size --------------------------------------------------------------

// In each window the picture is at least nine tenths of the largest 4:3 box, never below
// the largest whole scale of device pixels that fits, and every control is in view and
// off the picture.
// What the screen shows where the picture is (box: the canvas's box in CSS pixels): the
// device pixels that are not the picture's colour wherever a picture pixel and its eight
// neighbours are one colour, reduced or not. Between blinks (between = true) the shot is
// taken again until no new picture came while it was taken.
async function screenOff(page, box, file, between = false) {
    for (let tries = 0; ; tries++) {
        const frames = await page.evaluate(() => quadhPage.run.frames);
        if (between) await page.waitForTimeout(40); // the newest picture on the screen
        const shot = readColourPng(
            await page.screenshot({
                path: join(work, file),
                clip: { x: box.left, y: box.top, width: box.right - box.left, height: box.bottom - box.top },
            }),
        );
        const picture = await canvasPixels(page);
        if (between && (await page.evaluate(() => quadhPage.run.frames)) !== frames && tries < 20) continue;
        const f = shot.width / width;
        let off = 0;
        for (let y = 0; y < shot.height; y++) {
            for (let x = 0; x < shot.width; x++) {
                const px = Math.min(width - 1, Math.floor((x + 0.5) / f)),
                    py = Math.min(height - 1, Math.floor((y + 0.5) / f));
                const c = picture[py * width + px];
                let alike = true;
                for (let dy = -1; dy <= 1 && alike; dy++)
                    for (let dx = -1; dx <= 1 && alike; dx++) {
                        const nx = px + dx,
                            ny = py + dy;
                        if (nx >= 0 && ny >= 0 && nx < width && ny < height && picture[ny * width + nx] !== c) alike = false;
                    }
                if (alike && shot.pixels[y * shot.width + x] !== vgaPalette[c]) off++;
            }
        }
        return off;
    }
}

async function checkLayouts() {
    const windows = [
        // spot: the scale lets the blinking cell lie exactly over the picture (not just
        // under a whole scale, where the browser enlarges the canvas itself)
        { width: 1920, height: 955, ratio: 1, spot: false },
        { width: 1366, height: 768, ratio: 1.25, spot: true },
        { width: 1280, height: 800, ratio: 1, spot: true },
        { width: 1400, height: 1000, ratio: 1, spot: true },
    ];
    for (const w of windows) {
        const { context, page, cdp } = await freshPage({
            viewport: { width: w.width, height: w.height },
            deviceScaleFactor: w.ratio,
        });
        const seen = await page.evaluate(() => {
            const box = (e) => {
                const r = e.getBoundingClientRect();
                return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width };
            };
            return {
                picture: box(document.getElementById("screen")),
                controls: [...document.querySelectorAll("#bar button")]
                    .filter((b) => !b.hidden)
                    .map((b) => ({ name: b.getAttribute("aria-label"), ...box(b) })),
            };
        });
        const name = `${w.width} x ${w.height} at ${w.ratio * 100} %`;
        const largest = Math.min((w.width * w.ratio) / 640, (w.height * w.ratio) / 480);
        const across = seen.picture.width * w.ratio;
        check(
            across >= 0.9 * 640 * largest - 1 && across >= 640 * Math.floor(largest) - 0.5,
            `${name}: the picture is ${Math.round(across)} device pixels across ` +
                `(largest box ${Math.round(640 * largest)}, whole scale ${640 * Math.floor(largest)})`,
        );
        const p = seen.picture;
        const misplaced = seen.controls.filter(
            (c) =>
                c.left < 0 ||
                c.top < 0 ||
                c.right > w.width ||
                c.bottom > w.height ||
                !(c.right <= p.left || c.left >= p.right || c.bottom <= p.top || c.top >= p.bottom),
        );
        check(
            seen.controls.length >= 3 && misplaced.length === 0,
            `${name}: the controls are in view beside or under the picture` +
                (misplaced.length ? ` (not: ${misplaced.map((c) => c.name).join(", ")})` : ""),
        );
        const off = await screenOff(page, p, `window-${w.width}x${w.height}.png`);
        check(off === 0, `${name}: the screen shows the picture (${off} device pixels off)`);
        // At a prompt the cursor blinks, and the blinking cell lies over the picture (on a
        // canvas of its own where the scale lets it lie exactly): the screen still shows
        // the picture, between blinks and after them.
        await typeSteps(page, cdp, parseKeyScript("Space Space Space Space", rows));
        const blinking = await page.evaluate(() => quadhPage.run.frames);
        await page.waitForFunction((n) => quadhPage.run.frames >= n + 3, blinking, { timeout: 10000 });
        const offAtPrompt = await screenOff(page, p, `window-${w.width}x${w.height}-prompt.png`, true);
        check(
            offAtPrompt === 0,
            `${name}: at a prompt, the screen shows the picture with its blinking cursor ` +
                `(${offAtPrompt} device pixels off)`,
        );
        check(
            (await page.evaluate(() => document.getElementById("spot").hidden)) === !w.spot,
            `${name}: the blinking cell is drawn ${w.spot ? "on a canvas of its own" : "on the picture's canvas"}`,
        );
        await context.close();
    }
    passed(
        "the picture fills the window at desktop sizes, the controls beside or under it, " +
            "the blinking cursor in its place",
    );
}

// --- the page's words and controls at every size -----------------------------------------

// At each size: the notes (a refused file and the focus hint together) lie inside the
// viewport over no control and off the picture; on a phone every button is at least
// 44 x 44 CSS pixels and every key at least 44 tall and 30 wide, and across a phone the
// picture fills at least 70 % of the largest 4:3 box; axe-core finds no violation with
// the help, a question and the keys shown and hidden.
async function checkPlacement() {
    const sizes = [
        { width: 1920, height: 955 },
        { width: 1366, height: 768, deviceScaleFactor: 1.25 },
        { width: 1350, height: 940 },
        { width: 1280, height: 800 },
        { width: 1024, height: 768 },
        { width: 800, height: 600 },
        { width: 390, height: 844, phone: true },
        { width: 360, height: 640, phone: true },
        { width: 844, height: 390, phone: true },
    ];
    for (const size of sizes) {
        const name = `${size.width} x ${size.height}`;
        const context = await browser.newContext({
            viewport: { width: size.width, height: size.height },
            deviceScaleFactor: size.deviceScaleFactor || (size.phone ? 3 : 1),
            isMobile: Boolean(size.phone),
            hasTouch: Boolean(size.phone),
        });
        const page = await context.newPage();
        await page.goto(address);
        await firstPicture(page);
        await page.waitForFunction(() => quadhPage.run.idle, null, { timeout: 20000 });
        await page.setInputFiles("#file", { name: "notes.txt", mimeType: "text/plain", buffer: Buffer.from("Monday\r\n") });
        await page.waitForFunction(() => /Not a save/.test(document.getElementById("note").textContent), null, {
            timeout: 10000,
        });
        await page.evaluate(() => dispatchEvent(new Event("blur")));
        const seen = await page.evaluate(() => {
            const box = (e) => e.getBoundingClientRect();
            const W = document.documentElement.clientWidth,
                H = document.documentElement.clientHeight;
            const shown = (e) => e.offsetParent !== null && getComputedStyle(e).visibility !== "hidden";
            const note = box(document.getElementById("note"));
            const picture = box(document.getElementById("screen"));
            const controls = [...document.querySelectorAll("#bar button, #keys button")].filter(shown);
            const overlaps = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
            const named = (e) => e.textContent.trim();
            return {
                inside:
                    note.left >= 0 && note.top >= 0 && note.right <= W + 0.5 && note.bottom <= H + 0.5 && note.height > 0 &&
                    document.getElementById("note").scrollWidth <= Math.ceil(note.width) + 1,
                note: [note.left, note.top, note.right, note.bottom].map(Math.round).join(", "),
                under: [...controls.filter((c) => overlaps(box(c), note)).map(named), ...(overlaps(picture, note) ? ["the picture"] : [])],
                overPicture: controls
                    .filter((c) => overlaps(box(c), picture) || box(c).right > W + 0.5 || box(c).bottom > H + 0.5 || box(c).left < 0 || box(c).top < 0)
                    .map(named),
                smallButtons: [...document.querySelectorAll("#bar button, dialog button")]
                    .filter((e) => shown(e) || e.closest("dialog"))
                    .map((e) => ({ name: named(e), w: box(e).width, h: box(e).height, inDialog: Boolean(e.closest("dialog")) })),
                keys: [...document.querySelectorAll("#keys button")].filter(shown).map((e) => ({ name: named(e), w: box(e).width, h: box(e).height })),
                fill: (picture.width * picture.height) / (Math.min(W, (H * 4) / 3) * Math.min(H, (W * 3) / 4)),
            };
        });
        check(
            seen.inside && seen.under.length === 0,
            `${name}: the notes lie inside the window (${seen.note})` + (seen.under.length ? `, but over ${seen.under.join(", ")}` : ", over nothing"),
        );
        check(
            seen.overPicture.length === 0,
            `${name}: every control is in view and off the picture` + (seen.overPicture.length ? ` (not: ${seen.overPicture.join(", ")})` : ""),
        );
        if (size.phone) {
            const small = seen.smallButtons.filter((b) => !b.inDialog && (b.w < 44 || b.h < 44));
            check(small.length === 0, `${name}: the page's buttons are at least 44 x 44` + (small.length ? ` (not: ${small.map((b) => `${b.name} ${Math.round(b.w)} x ${Math.round(b.h)}`).join(", ")})` : ""));
            const keys = seen.keys.filter((k) => k.h < 44 || k.w < 30);
            check(
                seen.keys.length > 0 && keys.length === 0,
                `${name}: the keys are at least 44 tall and 30 wide` + (keys.length ? ` (not: ${keys.map((k) => `${k.name} ${Math.round(k.w)} x ${Math.round(k.h)}`).join(", ")})` : ""),
            );
            if (size.width > size.height)
                check(seen.fill >= 0.7, `${name}: the picture fills ${Math.round(seen.fill * 100)} % of its 4:3 box`);
        }
        await page.screenshot({ path: join(work, `placed-${size.width}x${size.height}.png`) });
        // The audit, in each state: as it is, the keys switched, the help, a question.
        await page.addScriptTag({ path: axeScript });
        const audit = async (state) => {
            const result = await page.evaluate(async () => {
                const found = await axe.run(document, { resultTypes: ["violations"] });
                return found.violations.map((v) => `${v.id} (${v.nodes.map((n) => n.target.join(" ")).join("; ")})`);
            });
            check(result.length === 0, `${name}, ${state}: axe-core finds no violation${result.length ? `: ${result.join(", ")}` : ""}`);
        };
        await audit("at the first screen");
        await page.getByRole("button", { name: "자판 / keyboard" }).click();
        await audit(size.phone ? "the keys hidden" : "the keys shown");
        await page.getByRole("button", { name: "도움말 / help" }).click();
        await page.waitForFunction(() => document.getElementById("help").open);
        if (size.phone) {
            const close = await page.getByRole("button", { name: "닫기 / close" }).boundingBox();
            check(close && close.y >= 0 && close.y + close.height <= size.height && close.height >= 44, `${name}: the help's close button is in view and large enough`);
        }
        await audit("the help open");
        await page.keyboard.press("Escape");
        // A question: a second load asks before it replaces the first.
        const load = (file) => page.setInputFiles("#file", file);
        await Promise.all([page.waitForEvent("load", { timeout: 20000 }), load(savedGame)]);
        await firstPicture(page);
        await load(otherSave);
        await page.waitForFunction(() => document.getElementById("ask").open, null, { timeout: 10000 });
        if (size.phone) {
            const buttons = await page.evaluate(() =>
                [...document.querySelectorAll("#ask button")].map((b) => [b.getBoundingClientRect().width, b.getBoundingClientRect().height]),
            );
            check(buttons.every(([w, h]) => w >= 44 && h >= 44), `${name}: the question's buttons are at least 44 x 44`);
        }
        await page.addScriptTag({ path: axeScript });
        await audit("a question open");
        // Replaced, the page offers to bring the old save back: one control more, all in place.
        await Promise.all([page.waitForEvent("load", { timeout: 20000 }), page.getByRole("button", { name: "바꾸기 / replace" }).click()]);
        await firstPicture(page);
        const misplaced = await page.evaluate(() => {
            const W = document.documentElement.clientWidth,
                H = document.documentElement.clientHeight;
            const p = document.getElementById("screen").getBoundingClientRect();
            const back = document.getElementById("bring-back");
            return [...document.querySelectorAll("#bar button")]
                .filter((b) => b.offsetParent !== null)
                .filter((b) => {
                    const r = b.getBoundingClientRect();
                    const over = r.left < p.right && p.left < r.right && r.top < p.bottom && p.top < r.bottom;
                    return over || r.left < 0 || r.top < 0 || r.right > W + 0.5 || r.bottom > H + 0.5;
                })
                .map((b) => b.textContent.trim())
                .concat(back.offsetParent === null ? ["bring back is not shown"] : []);
        });
        check(misplaced.length === 0, `${name}: with bring back offered every control is in view and off the picture${misplaced.length ? ` (not: ${misplaced.join(", ")})` : ""}`);
        await context.close();
    }
    passed("the notes are readable, the targets large enough and the audit clean at every size");
}

// --- a phone ------------------------------------------------------------------------------

// A phone held upright or across: the keys on the screen in view and off the picture, each
// a button named by what it shows, their letters the game's input mode's; Korean typed by
// taps composes in the game's editor; with `wholeGame`, a game played and saved by taps.
// Without `fullScreen` the browser has no full screen for a page, as an iPhone's.
async function checkPhone(viewport, { wholeGame, fullScreen }) {
    const name = `phone ${viewport.width} x ${viewport.height}`;
    const context = await browser.newContext({ viewport, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    if (!fullScreen)
        await context.addInitScript(() =>
            Object.defineProperty(Document.prototype, "fullscreenEnabled", { get: () => false }),
        );
    const page = await context.newPage();
    const problems = [];
    page.on("pageerror", (error) => problems.push(error.message));
    await page.goto(address);
    await firstPicture(page);
    const placed = await page.evaluate(() => {
        const box = (e) => e.getBoundingClientRect();
        const p = box(document.getElementById("screen"));
        const keys = [...document.querySelectorAll("#keys button, #bar button:not([hidden])")];
        return {
            shown: !document.getElementById("keys").hidden,
            count: document.querySelectorAll("#keys button").length,
            wrong: keys
                .filter((k) => {
                    const b = box(k);
                    return (
                        b.left < 0 ||
                        b.top < 0 ||
                        b.right > innerWidth + 0.5 ||
                        b.bottom > document.documentElement.clientHeight + 0.5 ||
                        !(b.right <= p.left || b.left >= p.right || b.bottom <= p.top || b.top >= p.bottom)
                    );
                })
                .map((k) => k.textContent),
            across: p.width,
        };
    });
    check(
        placed.shown && placed.count >= 44 && placed.wrong.length === 0,
        `${name}: ${placed.count} keys shown for a finger, all in view and off the picture` +
            (placed.wrong.length ? ` (not: ${placed.wrong.join(" ")})` : ""),
    );
    const keyNames = ["g", "Enter", "Space", "Backspace", "Shift", "한/영", "1", ".", "-", "+"];
    const missing = [];
    for (const key of keyNames) if ((await page.getByRole("button", { name: key, exact: true }).count()) !== 1) missing.push(key);
    check(missing.length === 0, `${name}: keys found by their names${missing.length ? ` (not: ${missing.join(" ")})` : ""}`);
    check(
        (await page.isVisible("#full-screen")) === fullScreen,
        `${name}: full screen is offered ${fullScreen ? "where the browser has it" : "nowhere, as the browser has none"}`,
    );

    async function rest(count, what) {
        await page.waitForFunction(
            (n) => quadhPage.run.idle && quadhPage.run.keysWaiting === 0 && quadhPage.run.lineCount >= n,
            count,
            { timeout: 20000 },
        );
        const fault = comparePictures(what.picture.pixels, await canvasPixels(page), null);
        if (!check(fault === "", `${name}, ${what.name}: the canvas shows the scripted run's picture${fault ? ` (${fault})` : ""}`))
            await keepCanvas(page, `${name.replace(/\W+/g, "-")}-${what.name}`, what.file);
    }
    const tap = (label) => page.getByRole("button", { name: label, exact: true }).tap();
    for (let i = 0; i < 4; i++) await tap("Space");
    await tap("한/영");
    // The letters now show their jamo; a tap of each composes 한글 in the game's editor.
    for (const jamo of ["ㅎ", "ㅏ", "ㄴ", "ㄱ", "ㅡ", "ㄹ"]) await tap(jamo);
    await rest(tapped[0].events.length, tapped[0]);
    const shift = page.getByRole("button", { name: "Shift", exact: true });
    await shift.tap();
    const doubled = await page.getByRole("button", { name: "ㄲ", exact: true }).count();
    await shift.tap();
    check(doubled === 1, `${name}: Shift shows ㄲ on the ㄱ key`);
    await tap("Enter");
    await page.waitForFunction(() => quadhPage.run.lines.some((l) => JSON.parse(l).ev === "line"), null, {
        timeout: 10000,
    });
    const answer = await page.evaluate(() =>
        quadhPage.run.lines.map((l) => JSON.parse(l)).find((e) => e.ev === "line"),
    );
    check(answer.text === "한글", `${name}: gksrmf tapped in Korean is ${JSON.stringify(answer.text)}`);
    await tap("한/영");
    check(
        (await page.getByRole("button", { name: "g", exact: true }).count()) === 1,
        `${name}: back in English the keys show their letters`,
    );
    if (!wholeGame) {
        // Typed fast, a key's finger lands before the last one has lifted: both letters
        // count. A key a screen reader presses (a click no pointer made) types too.
        const cdp = await context.newCDPSession(page);
        const centre = async (label) => {
            const b = await page.getByRole("button", { name: label, exact: true }).boundingBox();
            return { x: b.x + b.width / 2, y: b.y + b.height / 2 };
        };
        const [x, y] = [await centre("x"), await centre("y")];
        await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ ...x, id: 0 }] });
        await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ ...x, id: 0 }, { ...y, id: 1 }] });
        await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
        await page.getByRole("button", { name: "z", exact: true }).evaluate((button) => button.click());
        await tap("Enter");
        await page.waitForFunction(() => quadhPage.run.lines.filter((l) => JSON.parse(l).ev === "line").length >= 2, null, {
            timeout: 10000,
        });
        const typed = await page.evaluate(() =>
            quadhPage.run.lines.map((l) => JSON.parse(l)).filter((e) => e.ev === "line")[1].text,
        );
        check(typed === "xyz", `${name}: two fingers at once and a screen reader's press type xyz (${JSON.stringify(typed)})`);
    }
    if (wholeGame) {
        const steps = segments(parseKeyScript(tapScript, rows))[1].steps.slice(2); // after Enter, 한/영
        await tapSteps(page, steps);
        await rest(tapped[1].events.length, tapped[1]);
        const stored = await page.evaluate(() => Array.from(FS.readFile("/save/quadh.sav")));
        check(
            Buffer.from(stored).equals(readFileSync(tapped[1].save)),
            `${name}: the game saved by taps is the scripted run's quadh.sav`,
        );
    }
    await page.screenshot({ path: join(work, `phone-${viewport.width}x${viewport.height}.png`) });
    check(problems.length === 0, `${name}: no errors on the page${problems.length ? `: ${problems.join("; ")}` : ""}`);
    passed(`${name}: played by taps`);
    await context.close();
}

if (failures.length > 0) {
    console.log(`\nbrowser test: ${failures.length} check(s) failed`);
    process.exit(1);
}
console.log("\nbrowser test: all checks passed");
