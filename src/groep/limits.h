#pragma once
// The limits of a class and of the class folder's files. docs/groep.md gives
// the same numbers. Every file in the class folder is outside input (the
// folder is shared), so every read is bounded by these.

#include <QtGlobal>

namespace tobbelwerk::groep {

// The class list.
constexpr int kMaxChildren = 40;      // a class is 20 to 30 children; one sign each
constexpr int kMaxNameLength = 30;    // characters, after trimming
constexpr int kMaxNumberLength = 20;  // the school's pupil number, letters and digits

// The CSV file of an import.
constexpr qint64 kMaxImportBytes = 256 * 1024;
constexpr int kMaxImportLines = 500;

// Files in the class folder.
constexpr qint64 kMaxDetailsFileBytes = 256 * 1024;        // one child's changes from one computer
constexpr qint64 kMaxResultsFileBytes = 32 * 1024 * 1024;  // one child's checks on one computer
constexpr int kMaxLineBytes = 2048;
constexpr int kMaxChildFolders = 400;   // removed children leave none; a bound on a damaged folder
constexpr int kMaxComputerFiles = 100;  // of each kind in one child's folder: computers of a class
constexpr int kMaxChildEntries = 2 * kMaxComputerFiles + 50;  // anything in a child's folder that is looked at
// All results files together. A record line is about 100 bytes (64 at the
// shortest, up to 300 with the longest names). One child: 4 MiB, about
// 40,000 checks: two school years of 200 days with 100 checks a day. One
// class: 16 MiB, 40 children with 4,000 checks each (20 a day for a school
// year). Within these a class reads and exports in about 1.5 s of CPU and
// 125 MB even of the shortest lines (bench/groep.sh); older results are for "Oude resultaten
// wissen".
constexpr qint64 kMaxChildResultsBytes = 4 * 1024 * 1024;
constexpr qint64 kMaxClassResultsBytes = 16 * 1024 * 1024;
// Every computer's details files of the whole class together: 40 children
// with a few hundred changes each.
constexpr qint64 kMaxClassDetailsBytes = 8 * 1024 * 1024;
// Details times: up to the year 9999, so a later change always fits after.
constexpr qint64 kMaxDetailsTime = 253402300799999;

// One check record.
constexpr int kMaxThemeNameLength = 40;
constexpr int kMaxWordLength = 20;
constexpr int kMaxAnswerLength = 40;
constexpr int kMaxComputerNameLength = 64;
constexpr int kMaxAttempt = 999;
constexpr qint64 kMaxMilliseconds = 24LL * 60 * 60 * 1000;

// The local queue of records waiting for the class folder.
constexpr qint64 kMaxQueueBytes = 64 * 1024 * 1024;

}  // namespace tobbelwerk::groep
