// roster_study: plays many first years of each arcade through the game's own rules and
// prints, per arcade, how often a representative is signed in the first year and how
// often a tournament with representatives is won. It is how we judge a roster: the
// chances come from the ratings in pl.dat, and nothing on screen shows them.
//
//   roster_study [--years N] [--seed S] [--jobs J] [FOLDER]
//
// FOLDER (default: data) holds pl.dat and game.dat; the game's own loader reads them.
// N first years per arcade (default 100000), shared out over J processes (default 8).
// The rules, the generator, the calendar, the shop, the visitors, scouting and the
// tournament are the game's own rules (game/rules.h), which ask nothing and draw nothing;
// this file adds only the player's choices. The game's generator always starts at the
// same state, so each first year starts it at a state of its own, drawn from the seed.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include <sys/wait.h>
#include <unistd.h>

#include "console/int16.h"
#include "game/data_files.h"
#include "game/files.h"
#include "game/game_state.h"
#include "game/rules.h"
#include "input/platform.h"

namespace {

std::string folder = "data";

} // namespace

namespace {

// The rules ask nothing: a prompt or a key wait is a fault of this tool.
[[noreturn]] void asked()
{
    std::fprintf(stderr, "roster_study: the game asked the player something\n");
    std::exit(3);
}

} // namespace

Key poll_keyboard() { asked(); }
uint8_t read_shift_flags() { return 0; }
int32_t clock_hundredths() { return 0; }
void sound_tone(int, int) {}
void idle_until(int32_t) {}
void note_read_line(int, int, int) { asked(); }
void note_line(std::string_view) {}
void note_editing(const EditorNews&) {}
void note_wait_key() { asked(); }
// A fault in the data files ends the study at once, before its screen would wait.
void report_fault(std::string_view message)
{
    std::fprintf(stderr, "roster_study: %.*s\n", static_cast<int>(message.size()), message.data());
    std::exit(1);
}
void end_program(int status) { std::exit(status); }
void hold_picture(int) {}

FileRead read_whole_file(const char* name, std::string& bytes)
{
    std::ifstream file(folder + "/" + name, std::ios::binary);
    if (!file) return {ReadFault::not_found, std::strerror(errno)};
    std::ostringstream text;
    text << file.rdbuf();
    bytes = text.str();
    return {ReadFault::none, {}};
}

std::string write_whole_file(const char*, std::string_view) { return "the study writes no files"; }

namespace {

// The player's rules of thumb. Money below the reserve is never spent: a pass over
// sixteen machines loses at most 560. A machine earns once its monitor and pad are at
// the top level, which costs 2600 each; the player buys the cheapest game, fits it out
// fully, and buys the next one only then.
constexpr int16_t reserve = 600;
constexpr int16_t top_level = 6;

int16_t cheapest_game()
{
    int16_t best = 1;
    for (int16_t id = 2; id <= game_count; ++id)
        if (game.game_price[id] < game.game_price[best]) best = id;
    return best;
}

int16_t first_slot(const int16_t (&values)[slot_count + 1], int16_t below)
{
    for (int16_t i = 1; i <= slot_count; ++i)
        if (game.slot_game[i] != 0 && values[i] < below) return i;
    return 0;
}

int16_t empty_slot()
{
    for (int16_t i = 1; i <= slot_count; ++i)
        if (game.slot_game[i] == 0) return i;
    return 0;
}

// One pass of the main menu that is not scouting: a game, a monitor or a pad bought,
// or the arcade opened for business.
void take_turn(int16_t cheapest)
{
    const int16_t monitor_slot = first_slot(game.slot_monitor, top_level);
    const int16_t pad_slot = first_slot(game.slot_pad, top_level);
    const int16_t slot = empty_slot();
    const int16_t top_level_price = upgrade_price(top_level);
    if (monitor_slot == 0 && pad_slot == 0 && slot != 0 && game.money >= game.game_price[cheapest] + reserve) {
        if (check_game_purchase(cheapest)) {
            install_game(cheapest, slot);
            return;
        }
    }
    if (monitor_slot != 0 && game.money >= top_level_price + reserve) {
        fit_monitor(top_level, monitor_slot);
    } else if (pad_slot != 0 && game.money >= top_level_price + reserve) {
        fit_pad(top_level, pad_slot);
    } else {
        operate_arcade();
    }
}

// The best player not already signed: the tips tell the player who the best are.
int16_t best_free_player()
{
    int16_t best = 0;
    for (int16_t id = 1; id <= player_count; ++id) {
        if (id == game.rep1 || id == game.rep2) continue;
        if (best == 0 || player_rating(id) > player_rating(best)) best = id;
    }
    return best;
}

// Main-menu item 6 for the best free player, into the first free place.
bool scout()
{
    if (game.rep1 != 0 && game.rep2 != 0) return false;
    const int16_t id = best_free_player();
    if (!check_scouting(id)) return false;
    return sign_representative(id, game.rep1 == 0 ? 1 : 2);
}

struct Year {
    bool signed_one;  // a representative signed before the tournament
    bool bankrupt;    // the money ran out before the tournament
    int16_t entrants; // as the tournament recorded them
    bool won;
};

// One first year: from a new game to the first tournament, passes of the management
// loop: the calendar, then the player's choice; the player scouts on the first pass of
// every month.
Year play_first_year(const GameState& loaded, int arcade, uint32_t start)
{
    game = loaded;
    set_up_arcade(arcade);
    random_state.x = start;
    const int16_t cheapest = cheapest_game();
    Year year{};
    bool new_month = true;
    for (;;) {
        if (turn_month().turned) new_month = true;
        const YearTurn turn = turn_year();
        if (turn.tournament.held) {
            year.entrants = turn.tournament.entrants;
            year.won = turn.tournament.won;
            return year;
        }
        if (turn.bankrupt) {
            year.bankrupt = true;
            return year;
        }
        if (new_month && scout()) year.signed_one = true;
        new_month = false;
        take_turn(cheapest);
    }
}

// A state for the generator's 24 bits from the seed, the arcade and the year.
uint32_t start_state(uint64_t seed, int arcade, long year)
{
    uint64_t z = seed * 0x9E3779B97F4A7C15u + static_cast<uint64_t>(arcade) * 0xBF58476D1CE4E5B9u +
                 static_cast<uint64_t>(year) * 0x94D049BB133111EBu;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    z ^= z >> 31;
    return static_cast<uint32_t>(z & 0xFFFFFFu);
}

// What a share of the first years of one arcade came to.
struct Tally {
    long years;
    long signed_games;
    long held; // tournaments with a representative
    long won;
    long both; // tournaments with both places filled
    long bankrupt;
};

Tally play_years(const GameState& loaded, uint64_t seed, int arcade, long first, long end)
{
    Tally tally{};
    for (long y = first; y < end; ++y) {
        const Year year = play_first_year(loaded, arcade, start_state(seed, arcade, y));
        ++tally.years;
        tally.signed_games += year.signed_one;
        tally.bankrupt += year.bankrupt;
        tally.held += year.entrants != 0;
        tally.both += year.entrants == 1;
        tally.won += year.won;
    }
    return tally;
}

[[noreturn]] void usage()
{
    std::fprintf(stderr, "usage: roster_study [--years N] [--seed S] [--jobs J] [FOLDER]\n");
    std::exit(2);
}

long number_argument(const char* text)
{
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < 1) usage();
    return value;
}

double share(long part, long whole)
{
    return whole == 0 ? 0.0 : 100.0 * static_cast<double>(part) / static_cast<double>(whole);
}

} // namespace

int main(int argc, char** argv)
{
    long years = 100000;
    long seed = 1;
    long jobs = 8;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--years") == 0 && i + 1 < argc) years = number_argument(argv[++i]);
        else if (std::strcmp(argv[i], "--seed") == 0 && i + 1 < argc) seed = number_argument(argv[++i]);
        else if (std::strcmp(argv[i], "--jobs") == 0 && i + 1 < argc) jobs = number_argument(argv[++i]);
        else if (argv[i][0] == '-') usage();
        else folder = argv[i];
    }
    game.day = 1;
    game.month = 1;
    load_data_files();
    const GameState loaded = game;

    // The game keeps everything in one record for the run, so the years are shared out
    // over processes, each with a record of its own; each year's generator state depends
    // only on the seed, the arcade and the year, so the figures do not depend on jobs.
    Tally tallies[arcade_count]{};
    int pipes[64][2];
    if (jobs > 64) jobs = 64;
    for (long j = 0; j < jobs; ++j) {
        if (pipe(pipes[j]) != 0) {
            std::perror("roster_study: pipe");
            return 1;
        }
        const pid_t child = fork();
        if (child < 0) {
            std::perror("roster_study: fork");
            return 1;
        }
        if (child == 0) {
            close(pipes[j][0]);
            Tally part[arcade_count];
            for (int a = 0; a < arcade_count; ++a)
                part[a] = play_years(loaded, static_cast<uint64_t>(seed), a, years * j / jobs, years * (j + 1) / jobs);
            const bool written = write(pipes[j][1], part, sizeof part) == static_cast<ssize_t>(sizeof part);
            _exit(written ? 0 : 1);
        }
        close(pipes[j][1]);
    }
    for (long j = 0; j < jobs; ++j) {
        Tally part[arcade_count];
        std::size_t got = 0;
        while (got < sizeof part) {
            const ssize_t n = read(pipes[j][0], reinterpret_cast<char*>(part) + got, sizeof part - got);
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        close(pipes[j][0]);
        int status = 0;
        wait(&status);
        if (got != sizeof part) {
            std::fprintf(stderr, "roster_study: a worker stopped before its figures\n");
            return 1;
        }
        for (int a = 0; a < arcade_count; ++a) {
            tallies[a].years += part[a].years;
            tallies[a].signed_games += part[a].signed_games;
            tallies[a].held += part[a].held;
            tallies[a].won += part[a].won;
            tallies[a].both += part[a].both;
            tallies[a].bankrupt += part[a].bankrupt;
        }
    }

    std::printf("%ld first years per arcade, seed %ld, %s/pl.dat\n\n", years, seed, folder.c_str());
    std::printf("| arcade | relations | first-year signing | tournament won, of those with representatives "
                "| both places filled | bankrupt |\n");
    std::printf("| --- | --- | --- | --- | --- | --- |\n");
    for (int a = 0; a < arcade_count; ++a) {
        const Tally& t = tallies[a];
        std::printf("| %d | %d | %.1f %% | %.1f %% (%ld of %ld) | %.1f %% | %.1f %% |\n", a + 1, arcades[a].relations,
                    share(t.signed_games, t.years), share(t.won, t.held), t.won, t.held, share(t.both, t.years),
                    share(t.bankrupt, t.years));
    }
    return 0;
}
