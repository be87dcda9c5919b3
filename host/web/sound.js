// The game's tone, played through the browser's audio.
// Browsers let a page make sound only after the player has done something: the audio
// is made ready on the first key press. Between tones it is suspended, since a running
// audio context keeps the browser busy rendering silence.
let audio = null;
let sounding = 0; // tones started and not yet ended

export function startSound() {
    if (audio !== null) return;
    const Context = window.AudioContext || window.webkitAudioContext;
    audio = false;
    if (!Context) return;
    try {
        audio = new Context();
        audio.suspend();
    } catch (error) {
        audio = false;
    }
}

export function tone(hz, milliseconds) {
    if (!audio || hz <= 0 || milliseconds <= 0) return;
    sounding += 1;
    const done = () => {
        sounding -= 1;
        if (sounding === 0) audio.suspend();
    };
    const play = () => {
        const oscillator = audio.createOscillator();
        const gain = audio.createGain();
        oscillator.type = "square";
        oscillator.frequency.value = hz;
        gain.gain.value = 0.08;
        oscillator.connect(gain);
        gain.connect(audio.destination);
        oscillator.onended = done;
        const start = audio.currentTime;
        oscillator.start(start);
        oscillator.stop(start + milliseconds / 1000);
    };
    audio.resume().then(play, done);
}
