#pragma once
// A setup file: one named watermark setup as a settings text of 85 entries, the watermark values
// first, then the frame values keyed "FM." + the value's name. Loading merges the file into the
// current values: only the entries present change anything.
#include <QString>

namespace WaterVars {

// The settings text of the current setup, every entry followed by a carriage return; empty text
// (after the message "Error in CreateSaveSettingXML") when it cannot be built.
QString CreateSaveSettingXML();
// Applies one pair to the watermark values and the two resolution preferences; other keys do nothing.
void CreateLoadSettingXML(const QString& key, const QString& value);

} // namespace WaterVars

namespace FrameVars {

// The eight frame entries, each followed by a carriage return.
QString CreateSaveSettingXML();
// Applies one pair to the frame values; other keys do nothing.
void CreateLoadSettingXML(const QString& key, const QString& value);

} // namespace FrameVars

namespace App {

// Whether a setup file's text holds at least one entry a setup has: an empty file, a binary one or
// one in another encoding holds none, and loading it would mark with the defaults.
bool HoldsSetupEntry(const QString& text);

} // namespace App
