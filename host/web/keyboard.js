// The keys: the PC's keyboard read by each key's place, the keys on the screen for a
// finger, and the queue the program takes them from; the page's clock, by which the
// program waits for a key or a time.
import { backToGame, layout, toggleFullScreen } from "./picture.js";
import { run } from "./run.js";
import { startSound } from "./sound.js";

// Time of day at the start, then the page's monotonic clock: it never goes back, and
// past midnight it counts on.
const startedAt = performance.now();
const startOfDay = (function () {
    const now = new Date();
    return (
        (now.getHours() * 3600 + now.getMinutes() * 60 + now.getSeconds()) * 100 +
        Math.floor(now.getMilliseconds() / 10)
    );
})();

export function clockHundredths() {
    return startOfDay + Math.floor((performance.now() - startedAt) / 10);
}

// --- the keyboard ------------------------------------------------------------------

// Keys are known by their physical place (KeyboardEvent.code): the host's key table
// names each row by it, so any desktop layout types as a US PC keyboard, and no input
// method of the browser comes between.
const rows = new Map(); // code name -> row of the host's key table
const queue = []; // [row, modifier bits] of keys not yet taken
const queueLimit = 256;
let shiftLeft = false,
    shiftRight = false;
// The lock keys, with what the browser last said of each (null: nothing yet).
const locks = {
    CapsLock: { on: false, reported: null, bit: 64 },
    NumLock: { on: false, reported: null, bit: 32 },
};
let wake = null; // ends the program's idle wait early
// Once another tab has taken the game this tab's program waits for ever: no key, no
// time reaches it again.
let stopped = false;

export function stopKeys() {
    stopped = true;
    queue.length = 0;
    run.keysWaiting = 0;
}

export function addKey(code, row) {
    rows.set(code, row);
}

// A lock follows its own key presses (a scripted browser never reports its state) and
// the browser's word whenever that changes (a toggle made while the page had no focus).
function followModifiers(event) {
    for (const name in locks) {
        if (event.code === name || typeof event.getModifierState !== "function") continue;
        const reported = event.getModifierState(name);
        if (reported !== locks[name].reported) {
            locks[name].reported = reported;
            locks[name].on = reported;
        }
    }
    if (!event.shiftKey) shiftLeft = shiftRight = false;
}

// The modifier bits of the key table: the PC shift-state byte's layout.
function lockBits() {
    let bits = 0;
    for (const name in locks) if (locks[name].on) bits |= locks[name].bit;
    return bits;
}

function modifiers(event) {
    return (
        (shiftRight ? 1 : 0) | (shiftLeft ? 2 : 0) | (event.ctrlKey ? 4 : 0) | (event.altKey ? 8 : 0) | lockBits()
    );
}

function queueKey(row, bits) {
    if (queue.length >= queueLimit) return; // a full buffer drops keys, as a PC's does
    queue.push([row, bits]);
    run.keysWaiting = queue.length;
    if (wake) wake();
}

// A key meant for the page, not the game: every key while a question or the help is
// open, or while one of the page's controls has the focus (Tab moves among them, Enter
// or Space presses the one focused; the page says meanwhile that the keys are its own).
// The game's editor takes no Tab, and any other key does for its "press a key" screens.
function forThePage(event) {
    if (document.querySelector("dialog[open]")) return true;
    const target = event.target;
    if (target && target.closest && target.closest("button, a, input") !== null) return true;
    return event.code === "Tab";
}

function keyDown(event) {
    startSound();
    followModifiers(event);
    if (forThePage(event)) return;
    // As in the desktop window, F11 and Alt+Enter switch full screen.
    if (event.code === "F11" || (event.altKey && (event.code === "Enter" || event.code === "NumpadEnter"))) {
        event.preventDefault();
        if (!event.repeat) toggleFullScreen().catch(() => {});
        return;
    }
    const code = event.code;
    if (code === "ShiftLeft") shiftLeft = true;
    if (code === "ShiftRight") shiftRight = true;
    if (code in locks) {
        const lock = locks[code];
        // Until the browser has said anything, take its word to be the state before this press.
        if (lock.reported === null) lock.reported = lock.on;
        if (!event.repeat) lock.on = !lock.on;
        event.preventDefault();
        return;
    }
    // F12 and the system's own combinations stay with the browser.
    if (code === "F12" || event.metaKey) return;
    // The 한/영 key is Lang1; a desktop that makes another key (right Alt) its
    // Hangul key says so in the key's value.
    const row = rows.get(event.key === "HangulMode" ? "Lang1" : code);
    if (row === undefined) return; // Shift, Ctrl and Alt alone deliver nothing
    event.preventDefault();
    queueKey(row, modifiers(event));
}

function keyUp(event) {
    followModifiers(event);
    if (event.code === "ShiftLeft") shiftLeft = false;
    if (event.code === "ShiftRight") shiftRight = false;
    if (rows.has(event.code) && event.code !== "F12" && !event.metaKey) event.preventDefault();
}

window.addEventListener("keydown", keyDown);
window.addEventListener("keyup", keyUp);
window.addEventListener("blur", () => {
    shiftLeft = shiftRight = false;
});

// Hands over the oldest key as [row, shift-state byte], or null.
export function takeKey() {
    if (stopped) return null;
    const key = queue.shift();
    run.keysWaiting = queue.length;
    return key === undefined ? null : key;
}

// Resolves when a key is queued or the clock reaches the time (hundredths), whichever
// comes first; no timer runs in between, so a waiting page costs next to nothing.
export function idle(hundredths) {
    if (stopped) return new Promise(() => {});
    if (queue.length > 0) return Promise.resolve();
    const milliseconds = Math.max(
        1,
        (hundredths - startOfDay) * 10 - (performance.now() - startedAt) + 1,
    );
    run.idle = true;
    return new Promise((resolve) => {
        const timer = setTimeout(finish, milliseconds);
        function finish() {
            clearTimeout(timer);
            wake = null;
            if (stopped) return; // a wait begun before the game went to another tab
            run.idle = false;
            resolve();
        }
        wake = finish;
    });
}

// Holds the program for a while; keys typed meanwhile wait in the queue.
export function sleep(milliseconds) {
    if (stopped) return new Promise(() => {});
    return new Promise((resolve) => setTimeout(() => stopped || resolve(), milliseconds));
}

// --- the keys on the screen --------------------------------------------------------

// The two-set layout in two halves of five columns: side by side under the picture in
// a tall window, to the left and right of it in a wide one. A key is [code, plain,
// shifted, Korean, Korean shifted, columns]; a tap queues exactly what the physical key
// with the same code gives, through the same path, and the game's own editor composes.
const halves = [
    [
        ["Digit1", "1", "!"], ["Digit2", "2", "@"], ["Digit3", "3", "#"], ["Digit4", "4", "$"], ["Digit5", "5", "%"],
        ["KeyQ", "q", "Q", "ㅂ", "ㅃ"], ["KeyW", "w", "W", "ㅈ", "ㅉ"], ["KeyE", "e", "E", "ㄷ", "ㄸ"],
        ["KeyR", "r", "R", "ㄱ", "ㄲ"], ["KeyT", "t", "T", "ㅅ", "ㅆ"],
        ["KeyA", "a", "A", "ㅁ"], ["KeyS", "s", "S", "ㄴ"], ["KeyD", "d", "D", "ㅇ"], ["KeyF", "f", "F", "ㄹ"],
        ["KeyG", "g", "G", "ㅎ"],
        ["Shift", "Shift", "Shift"], ["KeyZ", "z", "Z", "ㅋ"], ["KeyX", "x", "X", "ㅌ"], ["KeyC", "c", "C", "ㅊ"],
        ["KeyV", "v", "V", "ㅍ"],
        ["Lang1", "한/영", "한/영", null, null, 2], ["Space", "Space", "Space", null, null, 3],
    ],
    [
        ["Digit6", "6", "^"], ["Digit7", "7", "&"], ["Digit8", "8", "*"], ["Digit9", "9", "("], ["Digit0", "0", ")"],
        ["KeyY", "y", "Y", "ㅛ"], ["KeyU", "u", "U", "ㅕ"], ["KeyI", "i", "I", "ㅑ"], ["KeyO", "o", "O", "ㅐ", "ㅒ"],
        ["KeyP", "p", "P", "ㅔ", "ㅖ"],
        ["KeyH", "h", "H", "ㅗ"], ["KeyJ", "j", "J", "ㅓ"], ["KeyK", "k", "K", "ㅏ"], ["KeyL", "l", "L", "ㅣ"],
        ["Period", ".", ">"],
        ["KeyB", "b", "B", "ㅠ"], ["KeyN", "n", "N", "ㅜ"], ["KeyM", "m", "M", "ㅡ"],
        ["Backspace", "Backspace", "Backspace", null, null, 2],
        ["Minus", "-", "_"], ["NumpadAdd", "+", "+"], ["Enter", "Enter", "Enter", null, null, 3],
    ],
];
const keyboard = document.getElementById("keys");
const keyButtons = [];
let korean = false; // the game's input mode, as the host last said
let tapShift = false; // the on-screen Shift, held for the next key

function labelKeys() {
    for (const { button, key } of keyButtons) {
        const [code, plain, shifted, jamo, jamoShifted] = key;
        let text = tapShift ? shifted : plain;
        if (korean && jamo) text = tapShift ? jamoShifted || jamo : jamo;
        button.textContent = text;
        button.classList.toggle("jamo", korean && Boolean(jamo));
        if (code === "Shift") button.setAttribute("aria-pressed", String(tapShift));
    }
}

function tapKey(code) {
    startSound();
    if (code === "Shift") {
        tapShift = !tapShift;
        labelKeys();
        return;
    }
    const row = rows.get(code);
    if (row === undefined) return;
    // Left Shift, as the left hand's Shift key: with Space it switches the input.
    queueKey(row, (tapShift ? 2 : 0) | lockBits());
    if (tapShift) {
        tapShift = false;
        labelKeys();
    }
}

for (const [side, keys] of halves.entries()) {
    const half = document.createElement("div");
    half.className = "half";
    for (const key of keys) {
        const button = document.createElement("button");
        button.type = "button";
        button.dataset.code = key[0];
        button.tabIndex = -1; // for fingers; a keyboard has its own keys
        if (key[5]) button.style.gridColumn = "span " + key[5];
        // A key types as the finger lands: a second finger landing before the first
        // lifts would cancel the first one's click, and a fast typist's letter with it.
        // A tap leaves the focus where it was: the keys never take it from the game.
        button.addEventListener("pointerdown", (event) => {
            if (event.button !== 0) return;
            event.preventDefault();
            tapKey(key[0]);
        });
        button.addEventListener("mousedown", (event) => event.preventDefault());
        // A click that no pointer made: Enter or Space on the focused key, or a screen
        // reader pressing it.
        button.addEventListener("click", (event) => {
            if (event.detail === 0) tapKey(key[0]);
        });
        half.appendChild(button);
        keyButtons.push({ button, key });
    }
    keyboard.appendChild(half);
}
labelKeys();

export function inputMode(mode) {
    korean = mode === 1;
    labelKeys();
}


// Shown where the pointer is a finger, or when the player asks for it.
const keysControl = document.getElementById("show-keys");
export function showKeys(shown) {
    keyboard.hidden = !shown;
    keysControl.setAttribute("aria-pressed", String(shown));
    layout();
}
keysControl.addEventListener("click", () => {
    showKeys(keyboard.hidden);
    backToGame();
});
