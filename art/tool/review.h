#pragma once
// Review sheets for people checking the pictures: every distinct picture at
// its real size with its name, size and slots, and per theme the 19 word
// pictures with the star where the exercise screen puts it.

#include <QString>
#include <QStringList>

namespace artc {

// Reads the composed drawings from `svgDir` (<name>.svg) and writes
// contact-sheet.png and theme-<theme>.png into `outDir`. Pictures without a
// drawing show as a crossed box. Returns a process exit code.
int writeReviewSheets(const QString &svgDir, const QString &outDir);

// One sheet of the pictures whose names start with one of `prefixes`, stars
// included, for looking at a few pictures while drawing them.
int writePreview(const QString &svgDir, const QString &outFile, const QStringList &prefixes);

}  // namespace artc
