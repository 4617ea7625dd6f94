#pragma once

// Keeps the process from ever writing a core file, which would hold the passwords it had in memory: the core file
// size limit goes to 0 and, on Linux, the process is made undumpable, which also keeps other processes of the same
// user from reading its memory.
void ForbidCoreDumps();
