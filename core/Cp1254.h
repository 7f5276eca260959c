#pragma once
// Windows-1254, the Turkish code page in which settings files written on the
// desktop platform are kept ("Veri Tabanı Dosyası"). Qt's own converters do
// not carry it on every build, so it is a small table here.
#include <QByteArray>
#include <QString>
#include <optional>

namespace morvian::cp1254 {

// Every byte has a character: the five bytes the code page leaves unused
// become the control characters of the same number, so a file read and
// written again keeps its bytes.
QString decode(const QByteArray& bytes);
// std::nullopt when a character has no byte in the code page.
std::optional<QByteArray> encode(const QString& text);

} // namespace morvian::cp1254
