// The page around the game: it shows the picture as large as the window allows, queues
// the keys (the PC's, or those on the screen for a finger), sounds the tone, keeps time,
// moves the save file to and from the player's disk, keeps the game one game across the
// page's tabs, reads the screen to a screen reader, and says what it does in Korean and
// English. The game's host (web_platform.cpp, web_storage.cpp) calls in through
// `quadhPage`; nothing here knows the game's rules, and the trace lines it keeps are the
// game's own (host/common/trace.cpp).
import { addKey, clockHundredths, idle, inputMode, showKeys, sleep, takeKey } from "./keyboard.js";
import { backToGame, layout, present, readPicture, setPictureSize, toggleFullScreen } from "./picture.js";
import { readScreen, typed } from "./reader.js";
import { run, traceLine } from "./run.js";
import { carriedWords, finishSave, openStorage, startAnew, unsaved } from "./saves.js";
import { tone } from "./sound.js";
import { holdGameAtStart, showElsewhere, takeGame } from "./tabs.js";
import { keep, say } from "./words.js";

// The module is fetched and compiled from the start, while the page is set up and the
// emscripten runtime (quadh.js) is read; the runtime takes it through instantiateWasm below.
const compiled = fetch("quadh.wasm", { credentials: "same-origin" }).then((response) => {
    if (!response.ok) throw new Error("quadh.wasm: HTTP " + response.status);
    // A server that does not say application/wasm defeats the streaming compile.
    const copy = response.clone();
    return WebAssembly.compileStreaming
        ? WebAssembly.compileStreaming(response).catch(() => copy.arrayBuffer().then((b) => WebAssembly.compile(b)))
        : copy.arrayBuffer().then((b) => WebAssembly.compile(b));
});
compiled.catch(() => {}); // the runtime reports it, if it comes to run

// --- the controls ----------------------------------------------------------------------

const fullScreenControl = document.getElementById("full-screen");
// A browser without full screen for a page (an iPhone's) is offered none.
fullScreenControl.hidden = !document.fullscreenEnabled;
fullScreenControl.addEventListener("click", () => {
    toggleFullScreen().catch(() => say("전체 화면이 되지 않습니다. / Full screen is not available."));
    backToGame();
});

// After the game has ended, the page offers to start it again.
const again = document.getElementById("start-again");
again.addEventListener("click", startAnew);

// --- the offline copy --------------------------------------------------------------------

// The service worker keeps the page's files for a visit with no network. It is taken
// on once the first picture is up, so that its fetches do not hold the game back.
function keepForOffline() {
    if ("serviceWorker" in navigator && location.protocol !== "file:") {
        navigator.serviceWorker.register("sw.js").catch(() => {});
    }
}

function showPicture(bytes, left, top, right, bottom) {
    const first = run.firstPicture === null;
    present(bytes, left, top, right, bottom);
    if (first) setTimeout(keepForOffline, 0);
}

// --- the program's end -------------------------------------------------------------------

function fault(message) {
    run.fault = message;
    console.error(message);
    keep("end", message);
}

function end(status) {
    run.exitStatus = status;
    say("");
    if (status === 0) keep("end", "게임이 끝났습니다. / The game has ended.");
    else keep("end", (run.fault ? run.fault + " " : "") + "게임이 멈추었습니다. / The game has stopped.");
    again.hidden = false;
    layout();
    again.focus({ preventScroll: true });
    return new Promise(() => {}); // the program stays stopped, costing nothing
}

// --- what the module calls ---------------------------------------------------------------

window.quadhPage = {
    run,
    traceLine,
    pictureSize: setPictureSize,
    present: showPicture,
    readPicture,
    clockHundredths,
    addKey,
    takeKey,
    idle,
    sleep,
    tone,
    inputMode,
    readScreen,
    typed,
    unsaved,
    openStorage,
    finishSave,
    fault,
    end,
};

window.Module = {
    instantiateWasm: (imports, receive) => {
        compiled
            .then((module) => WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module)))
            .catch((error) => abort("the module could not be loaded: " + error));
        return {};
    },
    // The program starts once this tab holds the game (see startGame), the runtime and
    // the module made ready meanwhile.
    noInitialRun: true,
    onRuntimeInitialized: () => {
        runtimeReady = true;
        startProgram();
    },
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    onAbort: (what) => {
        if (location.protocol !== "file:") fault("게임이 멈추었습니다 / The game has stopped: " + what);
    },
};

// --- the game, in the one tab that holds it ----------------------------------------------

let started = false;
let runtimeReady = false;
let programStarted = false;

function startProgram() {
    if (!started || !runtimeReady || programStarted) return;
    programStarted = true;
    Module.callMain([]);
}

// The emscripten runtime is read at once; the program starts when the tab holds the game.
const runtime = document.createElement("script");
runtime.src = "quadh.js";
document.body.appendChild(runtime);

function startGame() {
    started = true;
    startProgram();
    backToGame();
}

document.getElementById("play-here").addEventListener("click", async () => {
    if (!(await takeGame())) return;
    if (started) startAnew();
    else startGame();
});

// Placed once the game has been set going: laying out the page's words (and finding
// the fonts for them) would otherwise hold back the game's start.
window.addEventListener("resize", layout);
document.addEventListener("fullscreenchange", layout);
holdGameAtStart().then((held) => {
    if (held) startGame();
    else
        showElsewhere(
            "게임이 다른 탭에 열려 있습니다. '여기서 하기'를 누르면 그 탭의 게임이 멈추고 여기서 처음부터 시작합니다. / " +
                "The game is open in another tab. Play here stops it there and starts it here anew.",
        );
    carriedWords();
    showKeys(window.matchMedia("(pointer: coarse)").matches);
    requestAnimationFrame(layout);
});
