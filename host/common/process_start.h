#pragma once
// What every desktop program does first, before it opens any file.

// Ignores SIGPIPE and SIGXFSZ, so that a reader gone away or a file-size limit comes back
// as a failed write (reported, with the statuses the program promises) rather than death;
// and opens /dev/null on standard input, output and error where they are closed, so that
// no file the program opens takes their numbers (a report would land inside it).
void prepare_process();
