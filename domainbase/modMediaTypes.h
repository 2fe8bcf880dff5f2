/*
 * Gives the media formats their numbers, German texts and short texts, and binds them into
 * TMediaEnum for the media objects. MediaTypeToExtension uses the enumerator's value as an index
 * into an array of its own, so the order here and there has to match.
 */
#pragma once

// The file format of a media object, with the extension its file name gets. An unknown stored code
// is logged with the type's own text.

#include "modEnum.h"

#include <cstdint>

namespace domain {

// TMediaEnum
enum TMediaType : std::uint8_t { metNone, metZip, metAcad, metDxf, metGzip, metMsexcel, metMshelp, metMspowerpoint, metMsword, metPdf, metRtf, metXml, metMpeg, metGif, metJpeg, metPng, metTiff, metIcon, metCommaSeparatedValues, metCss, metHtml, metPlain, metVDI3805Geo, metWMF, metEMF, metBmp };
// Codes run from 0 to 25 like the enumerators; a new format goes to the end as 26 and needs an
// extension too. The short text is not the extension: metMpeg has MPEG but gets "mp2", metPlain
// has TEXT but gets "txt". Rows 2 and 3 share their long text and differ in the short one.
inline constexpr core::TModelEnumMember<TMediaType> MediaTypeMembers[] = {
    {metNone, "metNone", 0, "?"},
    {metZip, "metZip", 1, "Zip-Archiv", "Zip"},
    {metAcad, "metAcad", 2, "AutoCAD-Dateien", "DWG"},
    {metDxf, "metDxf", 3, "AutoCAD-Dateien", "DXF"},
    {metGzip, "metGzip", 4, "GNU Zip-Dateien", "GZIP"},
    {metMsexcel, "metMsexcel", 5, "Microsoft Excel Dateien", "XLS"},
    {metMshelp, "metMshelp", 6, "Microsoft Windows Hilfe Dateien", "CHM"},
    {metMspowerpoint, "metMspowerpoint", 7, "Microsoft Powerpoint Dateien", "PPT"},
    {metMsword, "metMsword", 8, "Microsoft Word Dateien", "DOC"},
    {metPdf, "metPdf", 9, "Adobe PDF-Dateien", "PDF"},
    {metRtf, "metRtf", 10, "Microsoft RTF-Dateien", "RTF"},
    {metXml, "metXml", 11, "XML-Dateien", "XML"},
    {metMpeg, "metMpeg", 12, "MPEG-Dateien", "MPEG"},
    {metGif, "metGif", 13, "GIF-Dateien", "GIF"},
    {metJpeg, "metJpeg", 14, "JPEG-Dateien", "JPEG"},
    {metPng, "metPng", 15, "PNG-Dateien", "PNG"},
    {metTiff, "metTiff", 16, "TIFF-Dateien", "TIFF"},
    {metIcon, "metIcon", 17, "Icon-Dateien", "Icon"},
    {metCommaSeparatedValues, "metCommaSeparatedValues", 18, "kommaseparierte Datendateien", "CSV"},
    {metCss, "metCss", 19, "CSS Stylesheet-Dateien", "CSS"},
    {metHtml, "metHtml", 20, "HTML-Dateien", "HTML"},
    {metPlain, "metPlain", 21, "reine Textdateien", "TEXT"},
    {metVDI3805Geo, "metVDI3805Geo", 22, "Geometriebeschreibung nach VDI 3805", "GEO"},
    {metWMF, "metWMF", 23, "Windows Metafile", "WMF"},
    {metEMF, "metEMF", 24, "Windows Enhanced Metafile", "EMF"},
    {metBmp, "metBmp", 25, "Windows Bitmap", "BMP"},
};
// The fourth argument is the message for a code missing from the rows; %1 takes the number, so 26
// reads "TMediaType ID = 26 nicht definiert".
inline constexpr core::TModelEnumTable<TMediaType> MediaTypeTable{"TMediaEnum", "met", MediaTypeMembers, "TMediaType ID = %1 nicht definiert"};
using TMediaEnum = core::TModelEnumOf<TMediaType, MediaTypeTable>;

/// The file extension of a media type, without point; "?" outside the table.
QString MediaTypeToExtension(TMediaType value);

} // namespace domain
