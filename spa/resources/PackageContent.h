#pragma once
// A package's content (KRHIZMET.PAKETICERIK) and the comma lists of the
// multi-select dialog. The package editor writes each item number followed
// by a space and a comma ("12 ,15 ,"); every reader strips spaces, splits at
// commas and ignores empty pieces.
#include <QList>
#include <QString>
#include <QStringList>

namespace morvian::spa {

// The item numbers of a stored list, in order; pieces that are not whole
// numbers are left out.
QList<int> packageItems(const QString& stored);

// The list as the multi-select dialog compares it: spaces removed, with a
// leading comma when not empty (",12,15," for "12 ,15 ,"), and a trailing
// comma when it lacked one, so that its last item is found too.
QString normalisedList(const QString& stored);
// The number of a dialog line ("12 Masaj" -> "12"): the text before its
// first space, spaces removed.
QString lineNumber(const QString& line);
// Whether the dialog starts a line ticked for the stored list.
bool startsTicked(const QString& normalised, const QString& line);
// The stored list for the ticked lines: each number followed by one space
// and a comma, and the final comma ("12 ,15 ,"); a lone "," when nothing is
// ticked. Null when the result would not fit the column (maxLength).
QString listOfTicked(const QStringList& tickedLines, int maxLength = 250);

} // namespace morvian::spa
