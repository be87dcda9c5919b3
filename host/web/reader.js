// The screen read aloud, for a player who cannot see the picture: at each prompt the game
// hands over what to say of its screen (a new screen whole, in reading order, else the rows
// that changed, then the prompt's row), and at each key of the line editor what it
// completed, what Backspace took and a change of the input mode. The page says them through
// two live regions that are out of sight but not out of the accessibility tree, so that a
// screen reader reads them and a player who sees the picture loses nothing. "화면 읽기 /
// read the screen" turns it off and on (turned on, it says the screen as it stands), and the
// page remembers the choice.
import { backToGame } from "./picture.js";

const screenRegion = document.getElementById("reading");
const typingRegion = document.getElementById("typing");
const control = document.getElementById("read-screen");
const choiceKey = "quadh-read-screen";
// Typed characters are appended, so that the same one typed twice is said twice; the
// oldest go once there are this many (a removal is not read out).
const typingKept = 32;

// On unless the player turned it off: a live region is silent without a screen reader.
// A browser that keeps nothing for the page reads, and forgets the choice.
function rememberedChoice() {
    try {
        return localStorage.getItem(choiceKey) !== "off";
    } catch {
        return true;
    }
}

let reading = rememberedChoice();
// The whole screen as it read at the last prompt, said when the reader is turned on.
let wholeScreen = "";
control.setAttribute("aria-pressed", String(reading));

control.addEventListener("click", () => {
    reading = !reading;
    control.setAttribute("aria-pressed", String(reading));
    try {
        localStorage.setItem(choiceKey, reading ? "on" : "off");
    } catch {
        // read on this visit only
    }
    if (reading) {
        sayRows(wholeScreen);
    } else {
        screenRegion.replaceChildren();
        typingRegion.replaceChildren();
    }
    backToGame();
});

// A row in Latin letters alone is English to the reader's voice; the rest is Korean, as the
// regions are marked.
function spoken(text, tag = "div") {
    const element = document.createElement(tag);
    element.textContent = text;
    if (/[A-Za-z]/.test(text) && !/[\u1100-\u11ff\u3130-\u318f\uac00-\ud7a3]/.test(text)) element.lang = "en";
    return element;
}

// One element a row, so that a reader pauses between them; each prompt's rows replace the last.
function sayRows(lines) {
    screenRegion.replaceChildren(...lines.split("\n").filter(Boolean).map((line) => spoken(line)));
}

// `lines`: the rows to say, each ending in a line feed; `whole`: every row of the screen
// that shows something, kept for a reader turned on before the next prompt.
export function readScreen(lines, whole) {
    wholeScreen = whole;
    if (reading) sayRows(lines);
}

function sayTyped(text) {
    typingRegion.appendChild(spoken(text, "span"));
    while (typingRegion.childElementCount > typingKept) typingRegion.firstElementChild.remove();
}

// `completed`, `removed`: characters (either may be empty); `mode`: 1 Korean, 0 English,
// -1 unchanged.
export function typed(completed, removed, mode) {
    if (!reading) return;
    for (const character of completed) sayTyped(character === " " ? "빈칸" : character);
    if (removed) sayTyped(`${removed === " " ? "빈칸" : removed} 지움`);
    if (mode === 1) sayTyped("한글");
    else if (mode === 0) sayTyped("English");
}
