// The terminal host: the console's 80 x 30 cells drawn as text in the terminal the program
// was started from (its alternate screen, the 16 colours, a syllable as one wide
// character), the terminal's bytes turned into PC keys through the shared key table, the
// real clock, and the bell for a tone. It carries out the platform layer
// (input/platform.h) inside the terminal module, whose one entry is at the end.
//
// The cells are read from the console's text (console/screen_text.h), never from its
// pixels; only the cells that differ from what the terminal shows are written. While a
// line is edited the terminal's own cursor stands at the field's cursor cell, and the
// editor's blinking inversion is not drawn (the terminal blinks its cursor itself, so a
// blink costs nothing); at every other moment the cursor is hidden, parked where the
// console's text last ended, which is where a terminal screen reader looks. The input
// mode is the terminal's title.
#include "host/terminal/terminal.h"

#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <langinfo.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "console/console.h"
#include "console/fonts.h"
#include "console/johab.h"
#include "console/raster.h"
#include "console/screen_text.h"
#include "game/flow.h"
#include "game/progress.h"
#include "host/common/desktop_window.h"
#include "host/common/key_script.h"
#include "host/common/key_queue.h"
#include "host/common/keymap.h"
#include "host/common/process_start.h"
#include "host/common/recording.h"
#include "host/common/report.h"
#include "host/disk/disk.h"
#include "host/disk/file_system.h"
#include "host/disk/replace_file.h"
#include "input/input.h"
#include "input/platform.h"

namespace {

// A lone ESC is the Esc key when nothing follows it within this time; the bytes of an
// escape sequence come together.
constexpr int escape_wait_ms = 50;
// Ctrl+Space: the terminals send it as NUL. It stands for the input-mode key (한/영), which
// no terminal can send.
constexpr unsigned char input_mode_byte = 0x00;
constexpr unsigned char ctrl_c = 0x03;
// A run of at least this many unchanged cells within a row is passed over with a cursor
// move (about as many bytes) rather than written again.
constexpr int unchanged_run_skipped = 8;
// How often a terminal too small is asked its size again while the game waits for it.
constexpr int room_check_ms = 500;

// Entering: the terminal's title saved on its stack, keys that would otherwise send
// nothing of their own asked for in their CSI forms (xterm's modifyOtherKeys 1: Shift+Space
// then arrives as ESC [ 32 ; 2 u or ESC [ 27 ; 2 ; 32 ~, while Ctrl+C stays 0x03 and Esc a
// lone ESC), the alternate screen, the cursor hidden, colours reset. A terminal that knows
// none of these ignores them; the colours are set anew by every change of pen anyway.
constexpr char enter_sequence[] = "\x1b[22;0t\x1b[>4;1m\x1b[?1049h\x1b[?25l\x1b[0m\x1b[2J";
// Leaving undoes each in turn. It begins with CAN, which ends an escape sequence that a
// signal cut off halfway, so that the rest is read as it is meant.
constexpr char leave_sequence[] = "\x18\x1b[>4m\x1b[0m\x1b[2J\x1b[?25h\x1b[?1049l\x1b[23;0t";
constexpr char show_cursor[] = "\x1b[?25h";
constexpr char hide_cursor[] = "\x1b[?25l";

// The field that read_line edits (zero-based cells), from note_read_line to note_line.
struct Field {
    bool open;
    int row, first, last; // the cells where the editor may draw the text and its cursor
    int cursor;           // the column of the cell where the next character goes
};

// Where the terminal's cursor stands and whether it shows; -1: not known.
struct TerminalCursor {
    int visible;
    int row, column;
};

// The colours the terminal writes with.
struct Pen {
    int foreground, background; // SGR numbers; -1: unknown
    bool inverted;
};
constexpr Pen unknown_pen{-1, -1, false};

struct TerminalState {
    termios original; // the terminal's settings when the game took it
    bool taken;       // raw mode and the alternate screen are in force
    bool too_small;   // the terminal has less than 80 x 30 cells: a notice, no picture
    bool must_redraw; // what the terminal shows is unknown: every cell is written
    TextCell shown[screen_rows][screen_columns];
    uint32_t shown_generation;
    unsigned char input[256]; // bytes read, not yet keys
    int input_length;
    KeyQueue keys; // taken from the system, not yet handed to the game
    uint8_t shift_flags; // of the key last handed over
    int32_t start_clock; // time of day when the game started, hundredths
    int64_t start_ms;    // monotonic_ms() then
    bool close_asked; // Ctrl+C came: the keys after it are dropped, the question asked
    bool asking;      // the close question stands over the screen
    Field field;
    TerminalCursor cursor;
    Pen pen; // kept from one writing to the next, so a keystroke needs no colours again
    int title_mode; // the input mode the terminal's title shows; -1: not set yet
    Recording record;
    std::string fault; // report_fault's message, told once the terminal is given back
};

TerminalState terminal{};

// Set by the signal handlers, read by the game's side.
volatile sig_atomic_t resized = 1;
volatile sig_atomic_t suspend_asked = 0; // Ctrl+Z came
// The game goes on after a stop: a shell may have set the terminal its own way meanwhile.
volatile sig_atomic_t continued = 0;

// The close question is drawn over the screen, which is put back byte for byte after.
CoveredScreen covered;

void write_all(const char* bytes, std::size_t length)
{
    while (length > 0) {
        const ssize_t written = ::write(STDOUT_FILENO, bytes, length);
        if (written < 0) {
            if (errno == EINTR) continue;
            return; // the terminal is gone: nothing is left to show it to
        }
        bytes += written;
        length -= static_cast<std::size_t>(written);
    }
}

void write_all(const std::string& text)
{
    write_all(text.data(), text.size());
}

// Raw keys, but Ctrl+Z still suspends: Ctrl+C and Ctrl+\ come as keys, not signals.
void set_raw_mode()
{
    termios raw = terminal.original;
    raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
    raw.c_cflag |= CS8;
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    raw.c_cc[VINTR] = _POSIX_VDISABLE;
    raw.c_cc[VQUIT] = _POSIX_VDISABLE;
    ::tcsetattr(STDIN_FILENO, TCSADRAIN, &raw); // keys typed ahead are kept
}

// What the terminal shows is not known: every cell, the cursor, the title are written anew.
void forget_what_is_shown()
{
    terminal.must_redraw = true;
    terminal.cursor = {-1, -1, -1};
    terminal.pen = unknown_pen;
    terminal.title_mode = -1;
}

// `taken` is set first: a signal from here on finds the settings to put back.
void take_terminal()
{
    terminal.taken = true;
    set_raw_mode();
    write_all(enter_sequence, sizeof enter_sequence - 1);
    forget_what_is_shown();
    terminal.cursor.visible = 0; // as the entering left it
}

// Async-signal-safe: called from the handlers too. `taken` is cleared last, so that a
// signal arriving halfway through does it all once more, and then the terminal is whole.
void give_terminal_back()
{
    if (!terminal.taken) return;
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &terminal.original);
    write_all(leave_sequence, sizeof leave_sequence - 1);
    terminal.taken = false;
}

// A signal that ends the program (or a fault) gives the terminal back, then takes its
// ordinary course.
void on_ending_signal(int signal_number)
{
    give_terminal_back();
    ::signal(signal_number, SIG_DFL);
    ::raise(signal_number);
}

// Ctrl+Z is carried out by the game's side (take_suspend), between two writes, never in
// the middle of one.
void on_suspend(int)
{
    suspend_asked = 1;
}

void on_continue(int)
{
    continued = 1;
}

// Ctrl+Z: the terminal is given back while the game is stopped and taken again when it
// goes on. A stop that cannot be caught (SIGSTOP) leaves the terminal as it is; going on
// from it, the game sets its keys and its picture again.
void take_suspend()
{
    if (suspend_asked != 0) {
        suspend_asked = 0;
        give_terminal_back();
        struct sigaction stop{}, ours{};
        sigemptyset(&stop.sa_mask);
        stop.sa_handler = SIG_DFL;
        ::sigaction(SIGTSTP, &stop, &ours);
        ::raise(SIGTSTP); // stops here until SIGCONT
        ::sigaction(SIGTSTP, &ours, nullptr);
        continued = 0;
        take_terminal();
    } else if (continued != 0) {
        continued = 0;
        if (terminal.taken) {
            set_raw_mode();
            forget_what_is_shown();
        }
    } else {
        return;
    }
    resized = 1; // the terminal may have been resized meanwhile
}

void on_resize(int)
{
    resized = 1;
}

void install_signal_handlers()
{
    struct sigaction action{};
    sigemptyset(&action.sa_mask);
    action.sa_handler = on_ending_signal;
    action.sa_flags = SA_RESETHAND;
    for (int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
        ::sigaction(signal_number, &action, nullptr);
    action.sa_flags = 0; // no SA_RESTART: a resize wakes the wait in poll()
    action.sa_handler = on_resize;
    ::sigaction(SIGWINCH, &action, nullptr);
    action.sa_handler = on_suspend;
    ::sigaction(SIGTSTP, &action, nullptr);
    action.sa_handler = on_continue;
    ::sigaction(SIGCONT, &action, nullptr);
}

// The VGA palette's order is blue-green-red from the low bit; the terminal's is red-green-blue.
int ansi_colour(int16_t vga)
{
    static constexpr int rgb_of_bgr[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    return rgb_of_bgr[vga & 7] + ((vga & 8) != 0 ? 60 : 0);
}

bool same_cell(const TextCell& a, const TextCell& b)
{
    return a.shows == b.shows && a.byte == b.byte && a.code == b.code && a.foreground == b.foreground &&
           a.background == b.background && a.inverted == b.inverted;
}

bool whole_syllable(const TextCell* row, int x)
{
    return row[x].shows == CellShows::syllable_left && x + 1 < screen_columns &&
           row[x + 1].shows == CellShows::syllable_right && row[x + 1].code == row[x].code;
}

// Hangul syllables and jamo are two cells wide in every terminal; another character of a
// two-cell code may be taken as one cell wide, so its second cell is written apart.
bool surely_wide(char32_t c)
{
    return (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0x1100 && c <= 0x115F) || (c >= 0x3131 && c <= 0x318E);
}

void move_to(std::string& out, int row, int column)
{
    out += "\x1b[" + std::to_string(row + 1) + ';' + std::to_string(column + 1) + 'H';
}

void set_pen(std::string& out, Pen& pen, const TextCell& cell)
{
    // A fill, a bar of the border and a bitmap show as their colour.
    const bool text = cell.shows == CellShows::latin || cell.shows == CellShows::syllable_left;
    const int foreground = 30 + ansi_colour(text ? cell.foreground : cell.background);
    const int background = 40 + ansi_colour(cell.background);
    // Only what differs from the pen is named; a pen not known starts from a reset.
    std::string numbers;
    const auto add = [&numbers](int number) {
        if (!numbers.empty()) numbers += ';';
        numbers += std::to_string(number);
    };
    if (pen.foreground < 0) {
        add(0);
        if (cell.inverted) add(7);
    } else if (pen.inverted != cell.inverted) {
        add(cell.inverted ? 7 : 27);
    }
    if (pen.foreground != foreground) add(foreground);
    if (pen.background != background) add(background);
    if (numbers.empty()) return;
    pen = {foreground, background, cell.inverted};
    out += "\x1b[" + numbers + 'm';
}

// A cell as the terminal shows it: in the open field without the editor's inversion,
// which the terminal's cursor stands for.
TextCell shown_cell(int y, int x)
{
    TextCell cell = screen_text.cells[y][x];
    const Field& field = terminal.field;
    if (field.open && y == field.row && x >= field.first && x <= field.last) cell.inverted = false;
    return cell;
}

// Writes cells first ... last of one row; the cursor stands at `first`.
void write_cells(std::string& out, Pen& pen, int y, int first, int last)
{
    const TextCell* row = screen_text.cells[y];
    for (int x = first; x <= last; ++x) {
        const TextCell cell = shown_cell(y, x);
        set_pen(out, pen, cell);
        if (cell.shows == CellShows::latin) {
            const char16_t c = latin_glyph_chars[cell.byte];
            johab::append_utf8(out, c == 0 ? U' ' : c);
        } else if (whole_syllable(row, x)) {
            const char32_t c = johab::code_point(cell.code);
            if (c == johab::ideographic_space || c == johab::replacement) {
                johab::append_utf8(out, c == johab::replacement ? c : U' ');
                out += ' ';
            } else if (surely_wide(c)) {
                johab::append_utf8(out, c);
            } else {
                out += "  ";
                move_to(out, y, x);
                johab::append_utf8(out, c);
                move_to(out, y, x + 2);
            }
            ++x;
        } else {
            out += ' ';
        }
    }
}

void show_too_small(int columns, int rows)
{
    std::string out = hide_cursor;
    out += "\x1b[0m\x1b[2J\x1b[H";
    out += "터미널을 80x30 이상으로 키워 주세요 (지금 " + std::to_string(columns) + 'x' + std::to_string(rows) +
           ") / The game needs 80x30";
    write_all(out);
    terminal.cursor = {0, -1, -1};
    terminal.pen = unknown_pen;
}

// The input mode in the terminal's title (OSC 2), written when it changes.
void show_mode_in_title(std::string& out)
{
    if (terminal.title_mode == input.mode) return;
    terminal.title_mode = input.mode;
    out += "\x1b]2;";
    out += game_name;
    out += input.mode == mode_korean ? " — 한" : " — EN";
    out += "\x1b\\";
}

// Where the terminal's cursor belongs now: shown at the field's cursor while a line is
// edited; hidden otherwise, at the console's own cursor (where its text last ended).
TerminalCursor wanted_cursor()
{
    const auto inside = [](int value, int limit) { return value < 0 ? 0 : value >= limit ? limit - 1 : value; };
    if (terminal.field.open && !terminal.asking)
        return {1, inside(terminal.field.row, screen_rows), inside(terminal.field.cursor, screen_columns)};
    return {0, inside(console.row - 1, screen_rows), inside(console.column - 1, screen_columns)};
}

// Brings the terminal's cursor where it belongs; `moved`: cells were written since it
// was placed. It is hidden before it goes elsewhere, and shown once it stands there.
void place_cursor(std::string& out, bool moved)
{
    const TerminalCursor wanted = wanted_cursor();
    TerminalCursor& now = terminal.cursor;
    if (!moved && now.visible == wanted.visible && now.row == wanted.row && now.column == wanted.column) return;
    if (now.visible != 0 && wanted.visible == 0) out.insert(0, hide_cursor);
    if (moved || now.row != wanted.row || now.column != wanted.column) move_to(out, wanted.row, wanted.column);
    if (now.visible != 1 && wanted.visible == 1) out += show_cursor;
    now = wanted;
}

// Asks the terminal its size after a resize (or a return from Ctrl+Z).
void check_size()
{
    if (resized == 0) return;
    resized = 0;
    winsize size{};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0) {
        size.ws_col = screen_columns; // a terminal that cannot tell is taken to fit
        size.ws_row = screen_rows;
    }
    terminal.too_small = size.ws_col < screen_columns || size.ws_row < screen_rows;
    terminal.must_redraw = true;
    if (terminal.too_small) show_too_small(size.ws_col, size.ws_row);
}

// Writes the rows that changed into `out`; true where it wrote any.
bool write_changed_rows(std::string& out)
{
    if (!terminal.must_redraw && raster.generation == terminal.shown_generation) return false;
    const std::size_t start = out.size();
    if (terminal.must_redraw) {
        out += "\x1b[0m\x1b[2J";
        terminal.pen = unknown_pen;
    }
    const auto changed = [](int y, int x) {
        return terminal.must_redraw || !same_cell(shown_cell(y, x), terminal.shown[y][x]);
    };
    TerminalCursor& at = terminal.cursor;
    for (int y = 0; y < screen_rows; ++y) {
        const TextCell* row = screen_text.cells[y];
        for (int x = 0; x < screen_columns; ++x) {
            if (!changed(y, x)) continue;
            // A span of changed cells, ending where so many unchanged ones follow that a
            // cursor move costs less than writing them again.
            int first = x, last = x;
            for (int unchanged = 0; ++x < screen_columns && unchanged < unchanged_run_skipped;) {
                if (changed(y, x)) {
                    last = x;
                    unchanged = 0;
                } else {
                    ++unchanged;
                }
            }
            if (first > 0 && row[first].shows == CellShows::syllable_right) --first;
            if (last + 1 < screen_columns && row[last].shows == CellShows::syllable_left) ++last;
            // The cursor stands where a keystroke's character goes, mostly; where the cells
            // were written it is not known, since a terminal may count a character's width
            // otherwise than the game.
            if (at.row != y || at.column != first) move_to(out, y, first);
            at.row = at.column = -1;
            write_cells(out, terminal.pen, y, first, last);
            for (int z = first; z <= last; ++z) terminal.shown[y][z] = shown_cell(y, z);
            x = last;
        }
    }
    terminal.shown_generation = raster.generation;
    terminal.must_redraw = false;
    return out.size() > start;
}

// Writes what changed since the terminal last showed the console: the title, for each
// row the span from its first changed cell to its last, widened to whole syllables, and
// the cursor. Nothing at all where nothing changed, such as the editor's blink.
void present()
{
    take_suspend();
    check_size();
    std::string out;
    show_mode_in_title(out);
    if (!terminal.too_small) {
        const bool moved = write_changed_rows(out);
        place_cursor(out, moved);
    }
    write_all(out);
}

// A message on standard error would land in the middle of the picture: it is drawn anew.
void note_recording(const std::string& stopped)
{
    if (!stopped.empty()) terminal.must_redraw = true;
}

void push_key(const KeyRow* row, unsigned modifiers)
{
    if (row == nullptr) return;
    const PcKey pressed = pc_key(*row, modifiers);
    queue_key(terminal.keys, pressed);
}

// One byte that is no escape sequence, with Alt where an ESC came before it.
void take_byte(unsigned char byte, unsigned modifiers)
{
    if (byte == ctrl_c) {
        terminal.close_asked = true;
    } else if (byte == input_mode_byte) {
        push_key(key_row_for_name("Space"), mod_left_shift);
    } else if (byte == '\r' || byte == '\n') {
        push_key(key_row_for_name("Enter"), modifiers);
    } else if (byte == '\t') {
        push_key(key_row_for_name("Tab"), modifiers);
    } else if (byte == 0x7F || byte == 0x08) {
        push_key(key_row_for_name("Backspace"), modifiers);
    } else if (byte == 0x1B) {
        push_key(key_row_for_name("Esc"), modifiers);
    } else if (byte >= 0x01 && byte <= 0x1A) {
        bool needs_shift = false;
        push_key(key_row_for_char(static_cast<char>('a' + byte - 1), &needs_shift), modifiers | mod_ctrl);
    } else if (byte == ' ') {
        push_key(key_row_for_name("Space"), modifiers);
    } else if (byte > ' ' && byte < 0x7F) {
        bool needs_shift = false;
        const KeyRow* row = key_row_for_char(static_cast<char>(byte), &needs_shift);
        push_key(row, modifiers | (needs_shift ? mod_right_shift : 0));
    }
    // Ctrl+\ ] ^ _ and characters beyond ASCII are no key of the PC keyboard here.
}

// The key an escape sequence's final byte (and first number) names; nullptr for none.
const KeyRow* sequence_key(unsigned char final, int number)
{
    switch (final) {
    case 'A': return key_row_for_name("Up");
    case 'B': return key_row_for_name("Down");
    case 'C': return key_row_for_name("Right");
    case 'D': return key_row_for_name("Left");
    case 'H': return key_row_for_name("Home");
    case 'F': return key_row_for_name("End");
    case 'P': return key_row_for_name("F1");
    case 'Q': return key_row_for_name("F2");
    case 'R': return key_row_for_name("F3");
    case 'S': return key_row_for_name("F4");
    case '~': break;
    default: return nullptr;
    }
    static constexpr struct {
        int number;
        const char* name;
    } tilde_keys[] = {{1, "Home"},  {2, "Ins"},   {3, "Del"},   {4, "End"},   {5, "PgUp"},  {6, "PgDn"},
                      {7, "Home"},  {8, "End"},   {11, "F1"},   {12, "F2"},   {13, "F3"},   {14, "F4"},
                      {15, "F5"},   {17, "F6"},   {18, "F7"},   {19, "F8"},   {20, "F9"},   {21, "F10"},
                      {23, "F11"},  {24, "F12"}};
    for (const auto& key : tilde_keys)
        if (key.number == number) return key_row_for_name(key.name);
    return nullptr;
}

// A key named by its character code, as the CSI u form and modifyOtherKeys send it, with
// xterm's modifiers. Shift+Space is the mode key, as Ctrl+Space is; Ctrl+C asks to close
// in every form.
void take_key_code(int code, unsigned modifiers)
{
    const bool ctrl = (modifiers & mod_ctrl) != 0;
    if (code == ' ' && (modifiers & (mod_right_shift | mod_ctrl)) != 0) {
        push_key(key_row_for_name("Space"), mod_left_shift);
    } else if (ctrl && (code == 'c' || code == 'C')) {
        terminal.close_asked = true;
    } else if (code == '\t' || code == '\r' || code == 0x1B || code == 0x7F || code == 0x08) {
        const char* name = code == '\t' ? "Tab" : code == '\r' ? "Enter" : code == 0x1B ? "Esc" : "Backspace";
        push_key(key_row_for_name(name), modifiers);
    } else if (code == ' ') {
        push_key(key_row_for_name("Space"), modifiers);
    } else if (code > ' ' && code < 0x7F) {
        bool needs_shift = false;
        const KeyRow* row = key_row_for_char(static_cast<char>(code), &needs_shift);
        push_key(row, modifiers | (needs_shift ? mod_right_shift : 0));
    }
    // Codes beyond ASCII (the keypad, the media keys of some terminals) are no key here.
}

// xterm's modifier number: 1 + Shift 1, Alt 2, Ctrl 4.
unsigned sequence_modifiers(int number)
{
    if (number < 2) return 0;
    const int bits = number - 1;
    return ((bits & 1) != 0 ? mod_right_shift : 0) | ((bits & 2) != 0 ? mod_alt : 0) |
           ((bits & 4) != 0 ? mod_ctrl : 0);
}

// Reads the key at the start of p[0 ... n): returns the bytes it used, or 0 where more
// bytes may complete it and `complete` is false (more may come).
int parse_key(const unsigned char* p, int n, bool complete)
{
    if (p[0] >= 0x80) { // a character beyond ASCII, skipped whole
        const int length = p[0] >= 0xF0 ? 4 : p[0] >= 0xE0 ? 3 : p[0] >= 0xC0 ? 2 : 1;
        if (n < length && !complete) return 0;
        return n < length ? n : length;
    }
    if (p[0] != 0x1B) {
        take_byte(p[0], 0);
        return 1;
    }
    if (n == 1) {
        if (!complete) return 0;
        take_byte(0x1B, 0);
        return 1;
    }
    if (p[1] != '[' && p[1] != 'O') { // Alt: ESC before the key
        if (p[1] >= 0x80) return 1;   // ESC, then a character beyond ASCII
        take_byte(p[1], mod_alt);
        return 2;
    }
    // The Linux console's F1 ... F5: ESC [ [ A ... E.
    if (p[1] == '[' && n >= 3 && p[2] == '[') {
        if (n < 4) {
            if (!complete) return 0;
            take_byte('[', mod_alt);
            return 2;
        }
        static constexpr char names[][3] = {"F1", "F2", "F3", "F4", "F5"};
        if (p[3] >= 'A' && p[3] <= 'E') push_key(key_row_for_name(names[p[3] - 'A']), 0);
        return 4;
    }
    int i = 2;
    int numbers[3] = {0, 0, 0};
    int count = 0;
    bool sub = false; // after a colon: a sub-parameter, which no key here needs
    for (; i < n && p[i] >= 0x30 && p[i] <= 0x3F; ++i) {
        if (p[i] == ';') {
            ++count;
            sub = false;
        } else if (p[i] == ':') {
            sub = true;
        } else if (p[i] >= '0' && p[i] <= '9' && !sub && count < 3 && numbers[count] < 100000) {
            numbers[count] = numbers[count] * 10 + (p[i] - '0');
        }
    }
    for (; i < n && p[i] >= 0x20 && p[i] <= 0x2F; ++i) {}
    if (i == n) {
        if (!complete) return 0;
        take_byte(p[1], mod_alt); // Alt+[ or Alt+O, and what followed as typed
        return 2;
    }
    // ESC [ 1 ; 5 A: the number is 1 and the modifiers follow; ESC O 5 A has them first.
    const unsigned modifiers = sequence_modifiers(count > 0 ? numbers[1] : p[1] == 'O' ? numbers[0] : 0);
    if (p[i] == 'Z') {
        push_key(key_row_for_name("Tab"), mod_right_shift);
    } else if (p[1] == '[' && p[i] == 'u') { // ESC [ code ; modifiers u
        take_key_code(numbers[0], modifiers);
    } else if (p[1] == '[' && p[i] == '~' && numbers[0] == 27 && count == 2) {
        // ESC [ 27 ; modifiers ; code ~
        take_key_code(numbers[2], sequence_modifiers(numbers[1]));
    } else {
        push_key(sequence_key(p[i], numbers[0]), modifiers);
    }
    return i + 1;
}

// Turns the bytes read into keys, as far as they are whole.
void take_input(bool complete)
{
    int used = 0;
    while (used < terminal.input_length && !terminal.close_asked) {
        const int taken = parse_key(terminal.input + used, terminal.input_length - used, complete);
        if (taken == 0) break;
        used += taken;
    }
    std::memmove(terminal.input, terminal.input + used, static_cast<std::size_t>(terminal.input_length - used));
    terminal.input_length -= used;
}

// Waits up to `milliseconds` (-1: without end) for bytes from the terminal and reads them;
// false where none came (the time ran out, or a signal such as a resize woke it).
bool read_bytes(int milliseconds)
{
    pollfd in{STDIN_FILENO, POLLIN, 0};
    const int ready = ::poll(&in, 1, milliseconds);
    if (ready <= 0) return false;
    if ((in.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0 && (in.revents & POLLIN) == 0)
        end_program(1); // the terminal is gone: no key can come
    const int room = static_cast<int>(sizeof terminal.input) - terminal.input_length;
    if (room == 0) return false; // the bytes waiting are made keys first
    const ssize_t got = ::read(STDIN_FILENO, terminal.input + terminal.input_length, static_cast<std::size_t>(room));
    if (got == 0) end_program(1);
    if (got < 0) {
        if (errno == EINTR || errno == EAGAIN) return false;
        end_program(1); // EIO: the terminal hung up
    }
    terminal.input_length += static_cast<int>(got);
    return true;
}

// While the terminal is too small the game waits here; Ctrl+C still ends it where
// nothing would be lost, every other key is dropped.
void wait_for_room()
{
    present();
    while (terminal.too_small) {
        // A resize wakes poll(); the timeout covers one that comes just before it waits.
        if (read_bytes(room_check_ms)) {
            for (int i = 0; i < terminal.input_length; ++i)
                if (terminal.input[i] == ctrl_c && !progress_unsaved()) end_program(0);
            terminal.input_length = 0;
        }
        present();
    }
}

// Ctrl+C with progress unsaved asks first, as the window does. Y or Enter ends the
// program; N or Esc puts the screen back as it was and play goes on. The game sees none of it.
void ask_before_closing()
{
    terminal.input_length = 0; // keys typed after Ctrl+C are not the question's answer
    terminal.asking = true;
    draw_close_question(covered);
    for (;;) {
        wait_for_room();
        if (!read_bytes(-1)) continue;
        const unsigned char answer = terminal.input[0];
        terminal.input_length = 0;
        if (answer == 'y' || answer == 'Y' || answer == '\r' || answer == '\n') end_program(0);
        if (answer == 'n' || answer == 'N' || answer == 0x1B) break;
    }
    put_back_covered(covered);
    terminal.asking = false;
    present();
}

// Reads what the terminal has sent within `milliseconds` and makes keys of it; an escape
// sequence cut off at the end is given a moment to come whole.
void read_keys(int milliseconds)
{
    if (!read_bytes(milliseconds)) return;
    take_input(false);
    while (terminal.input_length > 0 && !terminal.close_asked) {
        if (!read_bytes(escape_wait_ms)) {
            take_input(true);
            break;
        }
        take_input(false);
    }
    if (terminal.close_asked) {
        terminal.close_asked = false;
        if (!progress_unsaved()) end_program(0);
        ask_before_closing();
    }
}

int32_t time_of_day()
{
    std::timespec now{};
    std::timespec_get(&now, TIME_UTC);
    std::tm local{};
    localtime_r(&now.tv_sec, &local);
    return (local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) * 100 +
           static_cast<int32_t>(now.tv_nsec / 10000000);
}

int64_t monotonic_ms()
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// The terminal's characters are written as UTF-8: a terminal that reads another
// codeset would show the Korean as garbage, so it is refused before it is touched.
bool locale_is_utf8()
{
    std::setlocale(LC_CTYPE, "");
    return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}

int terminal_start(const CommandLine& line)
{
    if (!locale_is_utf8()) {
        print_report(std::string("이 게임은 UTF-8 터미널에서만 됩니다. LANG이나 LC_ALL을 C.UTF-8 같은 UTF-8 "
                                 "로케일로 맞춰 주세요. / --terminal needs a UTF-8 locale (this one's codeset is ") +
                     nl_langinfo(CODESET) + "): set LANG or LC_ALL to one such as C.UTF-8");
        return 1;
    }
    if (::isatty(STDIN_FILENO) == 0 || ::isatty(STDOUT_FILENO) == 0 ||
        ::tcgetattr(STDIN_FILENO, &terminal.original) != 0) {
        print_report("--terminal needs a terminal on standard input and output");
        return 1;
    }
    // Standard output is the picture: the recording goes to a file alone.
    if (line.record == "-") {
        print_report("--record -: standard output is the terminal's picture; name a file");
        return 2;
    }
    if (!line.record.empty()) {
        std::string stopped;
        const std::string fault = open_recording(terminal.record, line.record, stopped);
        if (!fault.empty()) {
            print_report(fault);
            return 2;
        }
        note_recording(stopped);
    }
    // Another game in this folder plays on too; the player is told before the picture
    // takes the terminal, and sees it again after.
    const std::string shared = claim_current_folder();
    if (!shared.empty()) print_report(shared);
    install_signal_handlers();
    take_terminal();
    terminal.start_clock = time_of_day();
    terminal.start_ms = monotonic_ms();
    // The picture is drawn once the game has drawn its first screen, not blank before it.
    check_size();
    if (terminal.too_small) wait_for_room();
    return 0;
}

} // namespace

// The platform layer (input/platform.h), as the terminal carries it out.

Key poll_keyboard()
{
    wait_for_room();
    if (terminal.keys.count == 0) read_keys(0);
    const PcKey next = take_key(terminal.keys);
    if (next.key.length == 0) return next.key;
    terminal.shift_flags = next.flags;
    note_recording(recording_key(terminal.record, next.key, next.flags));
    return next.key;
}

uint8_t read_shift_flags()
{
    return terminal.shift_flags;
}

// The time of day when the game started, counted on by a clock that never goes back.
int32_t clock_hundredths()
{
    return terminal.start_clock + static_cast<int32_t>((monotonic_ms() - terminal.start_ms) / 10);
}

// The terminal's bell: it has no pitch or length to give.
void sound_tone(int hz, int ms)
{
    if (hz <= 0 || ms <= 0) return;
    write_all("\a", 1);
}

void idle_until(int32_t hundredths)
{
    wait_for_room();
    if (terminal.keys.count > 0) return;
    const int32_t now = clock_hundredths();
    if (hundredths <= now) return;
    read_keys(static_cast<int>(hundredths - now) * 10);
    present();
}

// The field is known from here to note_line; its cursor from the first note_editing.
void note_read_line(int column, int row, int max_length)
{
    note_recording(recording_end_line(terminal.record));
    // The text and a syllable's cursor, two cells past its last character, stay within
    // max_length + 1 cells of the first.
    const int first = column - 1;
    terminal.field = {true, row - 1, first, first + max_length + 1, first};
}

void note_line(std::string_view)
{
    terminal.field.open = false;
}

void note_editing(const EditorNews& news)
{
    terminal.field.row = news.row - 1;
    terminal.field.cursor = news.column - 1 + news.cursor;
}

void note_wait_key()
{
    note_recording(recording_end_line(terminal.record));
}

void report_fault(std::string_view message)
{
    terminal.fault = message;
}

void hold_picture(int milliseconds)
{
    wait_for_room();
    const int64_t until = monotonic_ms() + (milliseconds > 0 ? milliseconds : 0);
    for (int64_t now = monotonic_ms(); now < until; now = monotonic_ms()) {
        read_keys(static_cast<int>(until - now));
        wait_for_room();
    }
}

void end_program(int status)
{
    recording_close(terminal.record);
    give_terminal_back();
    if (!terminal.fault.empty()) print_file_report(terminal.fault);
    std::fflush(stdout);
    std::exit(status);
}

extern "C" __attribute__((visibility("default"))) int quadh_terminal_main(const CommandLine& line)
{
    prepare_process(); // done by the program already; the module holds to it on its own
    if (const int status = terminal_start(line); status != 0) return status;
    start_program();
}
