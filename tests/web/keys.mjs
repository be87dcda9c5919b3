// Key scripts typed into the browser: the same script that drives the scripted run is
// pressed on the browser's keyboard as physical keys (KeyboardEvent.code), found through the
// shared key table, so that both runs receive the same keys.

// Splits a key script into steps: {key: row, modifier: "ShiftLeft" | ... | null},
// {caps: true}, {wait: seconds} or {shot: name}. Throws on what it does not know.
export function parseKeyScript(text, rows) {
    const byName = new Map(rows.filter((r) => r.name).map((r) => [r.name, r]));
    const mainRows = rows.filter((r) => r.main); // the main keys, before the keypad
    const modifierKeys = { LShift: "ShiftLeft", RShift: "ShiftRight", Ctrl: "ControlLeft", Alt: "AltLeft" };

    // The key that types `c` on a US keyboard, and whether it takes Shift.
    function keyForChar(c) {
        const code = c.charCodeAt(0);
        for (const row of mainRows) {
            if (row.plain === code) return { row, shift: false };
            if (row.shifted === code) return { row, shift: true };
        }
        throw new Error(`no key types ${JSON.stringify(c)}`);
    }
    function typeChar(c, steps) {
        if (c === " ") {
            steps.push({ key: byName.get("Space"), modifier: null });
            return;
        }
        const { row, shift } = keyForChar(c);
        steps.push({ key: row, modifier: shift ? "ShiftRight" : null });
    }
    function keyToken(token) {
        if (byName.has(token)) return byName.get(token);
        if (token.length === 1) return keyForChar(token).row;
        throw new Error(`unknown key ${token}`);
    }

    const steps = [];
    for (const rawLine of text.split("\n")) {
        let line = rawLine;
        while (line.length > 0) {
            line = line.replace(/^\s+/, "");
            if (line === "" || line.startsWith("#")) break;
            if (line.startsWith('"')) {
                const end = line.indexOf('"', 1);
                if (end < 0) throw new Error(`unterminated text in: ${rawLine}`);
                for (const c of line.slice(1, end)) typeChar(c, steps);
                line = line.slice(end + 1);
                continue;
            }
            const token = line.match(/^\S+/)[0];
            line = line.slice(token.length);
            const plus = token.indexOf("+", 1);
            if (token.startsWith("wait:")) steps.push({ wait: Number(token.slice(5)) });
            else if (token.startsWith("shot:")) steps.push({ shot: token.slice(5) });
            else if (token === "CapsLock") steps.push({ caps: true });
            else if (plus > 0 && modifierKeys[token.slice(0, plus)]) {
                steps.push({
                    key: keyToken(token.slice(plus + 1)),
                    modifier: modifierKeys[token.slice(0, plus)],
                });
            } else if (token.length === 1) typeChar(token, steps);
            else steps.push({ key: keyToken(token), modifier: null });
        }
    }
    return steps;
}

// Presses one physical key with the page's keyboard. Playwright knows most keys by their
// code name; others (the 한/영 key) go straight to the browser's input layer.
export async function pressCode(page, cdp, code, modifier) {
    if (modifier) await page.keyboard.down(modifier);
    try {
        await page.keyboard.press(code);
    } catch (error) {
        if (!/Unknown key/.test(String(error))) throw error;
        const modifiers = { AltLeft: 1, ControlLeft: 2, ShiftLeft: 8, ShiftRight: 8 }[modifier] || 0;
        await cdp.send("Input.dispatchKeyEvent", { type: "keyDown", code, key: code, modifiers });
        await cdp.send("Input.dispatchKeyEvent", { type: "keyUp", code, key: code, modifiers });
    }
    if (modifier) await page.keyboard.up(modifier);
}

// Types steps into the page. With `modeKey` set, the input-mode key (left Shift with the
// space bar) is pressed as that key instead: the 한/영 key does the same.
export async function typeSteps(page, cdp, steps, { modeKey = null } = {}) {
    for (const step of steps) {
        if (step.caps) await pressCode(page, cdp, "CapsLock", null);
        else if (step.wait !== undefined) await page.waitForTimeout(step.wait * 1000);
        else if (step.key) {
            if (modeKey && step.key.name === "Space" && step.modifier === "ShiftLeft") {
                await pressCode(page, cdp, modeKey, null);
            } else {
                await pressCode(page, cdp, step.key.code, step.modifier);
            }
        }
    }
}

// Splits a script's steps at its shots: [{steps, shot}], the last one maybe without a shot.
export function segments(steps) {
    const out = [];
    let current = [];
    for (const step of steps) {
        if (step.shot) {
            out.push({ steps: current, shot: step.shot });
            current = [];
        } else {
            current.push(step);
        }
    }
    if (current.length > 0) out.push({ steps: current, shot: null });
    return out;
}

// Taps steps on the page's own on-screen keys (each a button that carries its key's code):
// left Shift as a tap of the Shift key before the key, as a player would.
export async function tapSteps(page, steps) {
    for (const step of steps) {
        if (step.wait !== undefined) await page.waitForTimeout(step.wait * 1000);
        else if (step.key) {
            if (step.modifier === "ShiftLeft") await page.locator('#keys [data-code="Shift"]').tap();
            else if (step.modifier) throw new Error(`no on-screen ${step.modifier}`);
            await page.locator(`#keys [data-code="${step.key.code}"]`).tap();
        } else if (step.caps) throw new Error("no on-screen Caps Lock");
    }
}
