#pragma once
// Runs independent pieces of work on every core. The engine's worlds are single-threaded and
// share process-wide tables, so each worker is a process of its own (fork): it takes the next
// piece from a pipe, runs it and writes the piece's one-line answer back.
#include <functional>
#include <string>
#include <vector>

/// Runs work(0) ... work(count - 1) in `jobs` worker processes (in this process for 1) and
/// returns each piece's answer by index. An answer is one line of text shorter than 4000 bytes
/// (no newline in it). `done` is called in this process after each answer arrives, with the
/// number of answers so far. A worker that dies leaves its pieces' answers empty.
std::vector<std::string> runInWorkers(int count, int jobs, const std::function<std::string(int)>& work,
                                      const std::function<void(int)>& done = {});

/// The cores this process may use.
int availableCores();
