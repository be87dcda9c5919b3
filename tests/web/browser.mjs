// Headless Chromium as the browser test and the web figures start it, and the page's
// own server on a free port of the loopback address.
import { spawn } from "node:child_process";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

const here = dirname(fileURLToPath(import.meta.url));

// Chromium refuses to start as root with its sandbox; a player's browser keeps it.
export function launchChromium(chromium, executablePath) {
    const asRoot = typeof process.getuid === "function" && process.getuid() === 0;
    return chromium.launch({
        executablePath,
        headless: true,
        chromiumSandbox: !asRoot,
        args: [
            "--headless",
            "--disable-gpu",
            "--disable-quic",
            "--no-first-run",
            "--disable-background-networking",
            "--disable-component-update",
            "--disable-sync",
        ],
    });
}

// Serves the folder of the built page; resolves to the server and its address.
export async function startPageServer(webDir) {
    const server = spawn(process.execPath, [join(here, "..", "..", "host", "web", "web_serve.mjs"), webDir, "0"], {
        stdio: ["ignore", "pipe", "inherit"],
    });
    const address = await new Promise((resolve, reject) => {
        server.stdout.once("data", (data) => resolve(String(data).split("\n")[0].trim()));
        server.once("exit", (code) => reject(new Error(`the server ended with status ${code}`)));
    });
    return { server, address };
}
