#pragma once
// The program's log: one plain-text file per run in the user data folder,
// named after the program with ".log". Each call of Log writes one line:
//   2025-03-03 14:05:09.123: the message
// in Windows-1252 with CR LF, the file being opened and closed for every line.
//
// Log may be called from any thread: the lines are serialised, each call
// writes one whole line, and Log never raises. When the file cannot be
// written (a read-only folder, a folder not yet there that cannot be made),
// the lines are kept in memory, up to a limit, and written before the next
// line that succeeds; the folder is made again when it has gone.
#include <QString>

#include <exception>

// The user data folder + AppBaseName() + ".log".
QString LogFileName();

// Starts the log of this run: makes the log's folder, deletes the previous
// run's file, then writes the messages that the one-time move of the user data
// folder left behind. Never raises.
void StartLog() noexcept;

// Appends one time-stamped line. A message with line breaks writes them as
// they are. Never raises.
void Log(const QString& Message) noexcept;

// Logs an exception that no handler took, as
//   *** UNHANDLED EXCEPTION: <class> with message: <message>
// The silent EAbort is not logged. Never raises.
void LogUnhandledException(const std::exception& E) noexcept;
