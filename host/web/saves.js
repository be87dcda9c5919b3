// The saved game: the page's persistent storage that the game's files live in, and moving
// the save to and from the player's disk. Only the tab that holds the game (tabs.js) has
// the storage open, and it opens it afresh whenever it takes the game, so its folder is
// what the storage holds: every read here (download, load, bring back) and the game's own
// (resume) is of the storage as it is at that moment.
import { backToGame, layout } from "./picture.js";
import { run } from "./run.js";
import { ask, keep, say } from "./words.js";

let files = null; // the module's file system, once the storage is open
let saveFolder = "";
const saveName = "quadh.sav";
const previousName = saveName + ".previous";
let largestSave = 0; // the game's own cap on a file it reads, told by the module

let storageOpen = false;
// Without storage a save lives only in the page's memory until it is downloaded.
let savedOnlyHere = false;
// Set once the page starts itself anew on purpose: the player has been asked already.
let leaving = false;

// A note that the page leaves for itself when it starts the game anew (see restart).
const carriedNote = "quadh-note";

// Mounts the page's persistent storage at the folder and loads what it holds. Without
// storage (a private window, a file: address) the game still plays, and the page says
// that its saves last only as long as the page.
export async function openStorage(fs, idbfs, folder, largest) {
    files = fs;
    saveFolder = folder;
    largestSave = largest;
    fs.mkdir(folder);
    let fault = "";
    try {
        // Without indexedDB at all the runtime's storage would stop the program.
        if (typeof indexedDB === "undefined" || !indexedDB) fault = "no indexedDB";
        else {
            fs.mount(idbfs, {}, folder);
            fault = await synchronise(true);
        }
    } catch (error) {
        fault = describe(error);
    }
    storageOpen = fault === "";
    showBringBack();
    if (!storageOpen)
        keep(
            "storage",
            "이 페이지는 게임을 저장해 둘 수 없습니다 (" + fault + "): '저장 내려받기'를 쓰세요. / " +
                "This page cannot keep a saved game (" + fault + "): use download save.",
        );
    else if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});
}

// Resolves to "" once the storage agrees with the folder, else to the fault.
function synchronise(populate) {
    return new Promise((resolve) => {
        let settled = false;
        const timer = setTimeout(() => settle("the browser's storage does not answer"), 15000);
        function settle(fault) {
            if (settled) return;
            settled = true;
            clearTimeout(timer);
            resolve(fault);
        }
        try {
            files.syncfs(populate, (error) => settle(error ? describe(error) : ""));
        } catch (error) {
            settle(describe(error));
        }
    });
}

function describe(error) {
    if (!error) return "storage fault";
    if (error.message) return String(error.message);
    if (error.name) return String(error.name);
    return String(error);
}

export async function finishSave() {
    const fault = storageOpen ? await synchronise(false) : "";
    if (fault === "") run.saves += 1;
    if (!storageOpen) savedOnlyHere = true;
    return fault;
}

function downloadSave() {
    backToGame();
    const bytes = readStored(saveName);
    if (bytes === null) {
        say("아직 저장된 게임이 없습니다. / No saved game yet.");
        return;
    }
    const link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([bytes], { type: "application/octet-stream" }));
    link.download = saveName;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
    savedOnlyHere = false;
    say("");
}

// A chosen file must read as a saved game with the game's own reader (web_check_save)
// before it goes anywhere; one that does not is refused with the fault, and the saved
// game stays as it is. Replacing a saved game asks first and keeps the replaced one
// beside it, so that "bring back" swaps them again.
function savePath(name) {
    return saveFolder + "/" + name;
}

function readStored(name) {
    try {
        return files ? files.readFile(savePath(name)) : null;
    } catch (error) {
        return null;
    }
}

function checkSave(bytes) {
    // Called straight, not through ccall: the program is waiting in Asyncify, and
    // ccall would wait for it to finish.
    const at = Module._malloc(Math.max(1, bytes.length));
    HEAPU8.set(bytes, at);
    const fault = UTF8ToString(Module._web_check_save(at, bytes.length));
    Module._free(at);
    return fault;
}

// Writes the files (name -> bytes, null: removed) into the folder.
function writeStored(changes) {
    for (const name in changes) {
        const path = savePath(name);
        if (changes[name] === null) {
            if (readStored(name) !== null) files.unlink(path);
        } else {
            files.writeFile(path + ".new", changes[name]);
            files.rename(path + ".new", path);
        }
    }
}

// Writes the files and hands them to the storage; resolves to "" or the fault. On a
// fault the folder gets its files back as they were, so that the game never loads a
// save that the storage does not hold; the storage is asked once more to follow, in
// case it took part of the change.
async function store(changes) {
    const before = {};
    for (const name in changes) before[name] = readStored(name);
    let fault = "";
    try {
        writeStored(changes);
        if (storageOpen) fault = await synchronise(false);
    } catch (error) {
        fault = describe(error);
    }
    if (fault !== "") {
        try {
            writeStored(before);
            if (storageOpen) synchronise(false);
        } catch (error) {
            // the fault is already reported
        }
    }
    return fault;
}

function showBringBack() {
    const control = document.getElementById("bring-back");
    const hidden = readStored(previousName) === null;
    if (control.hidden === hidden) return;
    control.hidden = hidden;
    layout(); // a control more or less: everything finds its place again
}

// Whether leaving now would lose anything: progress that no save holds, or a save that
// only the page's memory holds.
export function unsavedHere() {
    return savedOnlyHere || (run.unsaved && run.exitStatus === null);
}

// A save changed under a running game would be overwritten by its next save: a load or a
// bring back first asks whether the game's unsaved progress may go (true: it may).
function mayLeaveGame() {
    if (!(run.unsaved && run.exitStatus === null)) return Promise.resolve(true);
    return ask(
        "지금 하는 게임에 저장하지 않은 진행이 있습니다. 게임을 처음부터 다시 시작할까요? / " +
            "The game in progress has unsaved progress. Start the game anew?",
        "다시 시작 / start anew",
    );
}

// The game starts anew at its first screen, with the note shown again there. Without
// storage the page's memory is all the save has, so the game goes on instead.
function restart(text) {
    if (!storageOpen) {
        say(text);
        return;
    }
    try {
        sessionStorage.setItem(carriedNote, text);
    } catch (error) {
        // the game starts anew without the note
    }
    leaving = true;
    location.reload();
}

// The note left by the page before it started anew, once.
export function carriedWords() {
    try {
        const text = sessionStorage.getItem(carriedNote);
        sessionStorage.removeItem(carriedNote);
        if (text) say(text);
    } catch (error) {
        // no session storage: nothing was left
    }
}

async function loadSave(file) {
    if (!files) return;
    say("");
    let bytes = null;
    let fault = "more than " + largestSave + " bytes";
    if (file.size <= largestSave) {
        bytes = new Uint8Array(await file.arrayBuffer());
        fault = checkSave(bytes);
    }
    if (fault !== "") {
        say("저장 파일이 아닙니다 (" + fault + ") / Not a save of this game (" + fault + ")");
        return;
    }
    const current = readStored(saveName);
    if (current !== null) {
        if (current.length === bytes.length && current.every((b, i) => b === bytes[i])) {
            say("이미 저장된 게임과 같습니다. / This is the saved game already.");
            return;
        }
        const yes = await ask(
            "지금 저장된 게임을 " + file.name + "(으)로 바꿀까요? 바뀐 저장은 '되돌리기'로 다시 불러올 수 있습니다. / " +
                "Replace the saved game with " + file.name + "? The replaced one can be brought back.",
            "바꾸기 / replace",
        );
        if (!yes) {
            say("바꾸지 않았습니다. / Nothing replaced.");
            return;
        }
    }
    if (!(await mayLeaveGame())) {
        say("바꾸지 않았습니다. / Nothing replaced.");
        return;
    }
    const stored = await store(current === null ? { [saveName]: bytes } : { [previousName]: current, [saveName]: bytes });
    showBringBack();
    if (stored !== "") say("저장하지 못했습니다 / The saved game could not be stored: " + stored);
    else restart(
            "저장을 불러왔습니다: 첫 메뉴에서 2를 고르면 이어집니다. / " +
                "Saved game loaded: choose 2 at the front menu to continue it.",
        );
}

// The replaced save and the current one change places.
async function bringBack() {
    const previous = readStored(previousName);
    if (previous === null) return;
    say("");
    if (!(await mayLeaveGame())) return;
    const current = readStored(saveName);
    const stored = await store({ [saveName]: previous, [previousName]: current });
    showBringBack();
    if (stored !== "") say("저장하지 못했습니다 / The saved game could not be stored: " + stored);
    else restart(
            "바뀌기 전의 저장을 되돌렸습니다: 첫 메뉴에서 2를 고르면 이어집니다. / " +
                "The replaced save is back: choose 2 at the front menu to continue it.",
        );
}

document.getElementById("download").addEventListener("click", downloadSave);
const chooser = document.getElementById("file");
// A cancelled choice sends no event at all, so the keys go back to the game before
// the chooser opens.
document.getElementById("load").addEventListener("click", () => {
    backToGame();
    chooser.click();
});
chooser.addEventListener("change", () => {
    if (chooser.files.length > 0) loadSave(chooser.files[0]).then(backToGame);
    chooser.value = "";
});
// Bringing back may ask nothing, so the keys go back to the game at once, not only once
// the storage has answered (an Enter meanwhile would press the button again).
document.getElementById("bring-back").addEventListener("click", () => {
    backToGame();
    bringBack();
});

// Leaving the page with progress that no save holds asks first, as the window does;
// so does leaving a save that only the page's memory holds, even after the game's end.
// A tab that has given the game to another loses nothing by leaving.
export function unsaved(flag) {
    run.unsaved = flag;
}
window.addEventListener("beforeunload", (event) => {
    if (leaving || !run.holder || !unsavedHere()) return;
    event.preventDefault();
    event.returnValue = "";
});

// The page starts itself anew without asking again (the player has been asked).
export function startAnew() {
    leaving = true;
    location.reload();
}
