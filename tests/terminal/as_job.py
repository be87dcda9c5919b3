#!/usr/bin/env python3
"""as_job.py PIDFILE PROGRAM ARGS...: runs PROGRAM as a shell with job control would, in a
process group of its own that holds the terminal, with its process id in PIDFILE. (A
program in the group of a shell without job control, as tmux starts one, is in an
orphaned group, whose stop signals the system discards: Ctrl+Z could not be tried.)"""
import os
import signal
import sys

signal.signal(signal.SIGTTOU, signal.SIG_IGN)  # taking the terminal from the shell's group
os.setpgid(0, 0)
os.tcsetpgrp(0, os.getpgrp())
signal.signal(signal.SIGTTOU, signal.SIG_DFL)
with open(sys.argv[1], "w") as pid_file:
    pid_file.write(f"{os.getpid()}\n")
os.execv(sys.argv[2], sys.argv[2:])
