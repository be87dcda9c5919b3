// What a test or a benchmark may watch of the running game: the run's trace lines as the
// game composed them (the latest of them), whether the program is waiting, when the first
// picture came, and what the page knows of the save.
export const run = {
    lines: [],
    lineCount: 0,
    idle: false,
    keysWaiting: 0,
    frames: 0,
    firstPicture: null,
    exitStatus: null,
    fault: null,
    saves: 0,
    unsaved: false, // progress that no save holds
    holder: false, // this tab plays the game (see tabs.js)
};
const linesKept = 10000;

export function traceLine(line) {
    run.lineCount += 1;
    run.lines.push(line);
    if (run.lines.length > linesKept) run.lines.splice(0, run.lines.length - linesKept);
}
