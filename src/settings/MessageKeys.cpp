/*
 * Holds two constant tables that tie language files to program look-ups. kSections maps each
 * message section to the keys read at given line offsets. kCaptionSections names the sections that
 * hold captions. The accessors return spans over these namespace-scope arrays, which live for the
 * whole program, so callers may keep them. Several sections sit in both tables, with captions and
 * messages at different offsets of the same section.
 */
#include "settings/MessageKeys.h"

#include <array>

namespace fw {
namespace {

// DLG_000 offsets 1 to 7 are the shared dialog captions of dlg000, so its messages start at 8:
// "Dlg-Erreur" is the text of the 12th line after the "DLG_000" header.
constexpr MessageEntry kDlg[] = {{8, "Dlg-Information"}, {9, "Dlg-Confirmation"}, {10, "Dlg-Avertissement"},
                                 {11, "Dlg-Attention"},  {12, "Dlg-Erreur"},      {13, "Dlg-SaisieIncorrecte"}};
constexpr MessageEntry kGene[] = {{7, "Gene-Piste"},
                                  {8, "Gene-Percussions"},
                                  {9, "Gene-MesureComplete"},
                                  {10, "Gene-MesureIncomplete"},
                                  {11, "Gene-MesureDepassee"}};
// Offsets need not be contiguous; offset 3 is absent here, and a line at an offset not listed is
// never read as a message.
constexpr MessageEntry kGene300[] = {
    {1, "Gene-MaxPistes"},   {2, "Gene-ConfSupPiste"},        {4, "Gene-AucunPort"},
    {5, "Gene-FermerAutreLogMIDI1"}, {6, "Gene-FermerAutreLogMIDI2"}, {7, "Gene-AucunPatch"},
    {8, "Gene-FichierPatchNonTrouve"}, {9, "Gene-JouerDepuis"},   {10, "Gene-AllerA"},
    {11, "Gene-DrumKit"},    {12, "Gene-PisteBattUniquement"}, {13, "Gene-LieAvec"},
    {14, "Gene-RéservéPar"}, {15, "Gene-Libre"}};
// A key's prefix need not match its section: "Fichier-Fretwright300" is read from GENE400_000, not
// FILES_000.
constexpr MessageEntry kGene400[] = {
    {3, "Fichier-Fretwright300"}, {4, "Gene-NotWellCloseda"},          {5, "Gene-NotWellClosedb"},
    {7, "Gene-ResetToolBars"},    {8, "Gene-ExportWAVEGo"},            {9, "Gene-ExportBMPVertical"},
    {10, "Gene-CutCopyPaste24Only"}, {11, "Gene-EmptyClipboard"},      {12, "Gene-ClipboardNotCompatible"},
    {13, "Gene-WAVEExportOK"},    {14, "Gene-CreateDir"},              {16, "Gene-FontFW"}};
constexpr MessageEntry kProp[] = {{25, "Prop-PeutPasChangerDeNbDeCordes"}};
constexpr MessageEntry kImpM[] = {{10, "MidiImp-RecherchePiste"},
                                  {11, "MidiImp-NonPrecise"},
                                  {12, "MidiImp-LecturePiste"},
                                  {13, "MidiImp-CreationPartition"},
                                  {14, "MidiImp-OptimisationPlacementDoigts"},
                                  {15, "MidiImp-FormatMIDINonReconnu"}};
constexpr MessageEntry kExpM[] = {{1, "MidiExp-ExportationMIDI"}, {2, "MidiExp-EcritureFichierImpossibleEnregAb"}};
constexpr MessageEntry kImpA[] = {{2, "ASCIIImp-AccesFicImpossibleImportationAb"}};
constexpr MessageEntry kExpA[] = {{7, "ASCIIExp-EcritureFichierImpossibleExportAb"}};
constexpr MessageEntry kAssLR[] = {{9, "AssLR-AucuneCordeSelectionnee"}};
constexpr MessageEntry kAssCD[] = {{1, "AssCD-VerificationTerminee"}, {2, "AssCD-DureeInvalide"}};
constexpr MessageEntry kPaste[] = {{8, "Paste-ImpossibleCollerDepuisPercussions"},
                                   {9, "Paste-ImpossibleCollerVersPercussions"},
                                   {10, "Paste-CollageImpNbCordesDiff"}};
// Messages begin at offset 19 here because DLG_CHORD_000 is also a caption section, and its
// earlier lines are not messages.
constexpr MessageEntry kChord[] = {{19, "Accord-Perso"},           {20, "Accord-DonnerUnNom"},
                                   {21, "Accord-SelectionnerSuppr"}, {22, "Accord-ConfirmerSuppr"},
                                   {23, "Accord-SelectionnerRempl"}, {24, "Accord-SelectionnerDepl"}};
constexpr MessageEntry kFiles[] = {
    {1, "Fichier-EnregistrerModif"}, {2, "Fichier-Introuvable"},     {3, "Fichier-ExisteDeja"},
    {4, "Fichier-Remplacer"},        {5, "Fichier-SansNom"},         {6, "Fichier-AccesImpossible"},
    {7, "Fichier-Incorrect"},        {8, "Fichier-VersionAncienne"}, {9, "Fichier-ErreurMIDI"},
    {10, "Fichier-MIDINonReconnu"},  {11, "Fichier-Fretwright"},     {12, "Fichier-MIDI"},
    {13, "Fichier-ASCII"},           {14, "Fichier-TousLesFichiers"}, {15, "Fichier-ImportMIDI"},
    {16, "Fichier-ExportMIDI"},      {17, "Fichier-ImportASCII"},    {18, "Fichier-ExportASCII"},
    {19, "Fichier-OuvertureImpossible"}, {20, "Fichier-Endommage"}, {21, "Fichier-EnregistrementImpossible"}};
constexpr MessageEntry kDife[] = {{2, "Repet-A"}};
// MN300_000 is also listed in CaptionSections, so menu captions and this message at offset 37
// share the section.
constexpr MessageEntry kMn300[] = {{37, "Gene-NoMarker"}};

// The element order is the reading order. std::to_array deduces the length, so adding a section
// takes one line here plus its entry array above.
constexpr auto kSections = std::to_array<MessageSection>({
    {"DLG_000", kDlg},
    {"GENE_000", kGene},
    {"GENE300_000", kGene300},
    {"GENE400_000", kGene400},
    {"DLG_PROP_000", kProp},
    {"DLG_IMPM_000", kImpM},
    {"DLG_EXPM_000", kExpM},
    {"DLG_IMPA_000", kImpA},
    {"DLG_EXPA_000", kExpA},
    {"DLG_ASS_LR_000", kAssLR},
    {"DLG_ASS_CD_000", kAssCD},
    {"DLG_PASTE_000", kPaste},
    {"DLG_CHORD_000", kChord},
    {"FILES_000", kFiles},
    {"DLG_DIFE_000", kDife},
    {"MN300_000", kMn300},
});

// Holds names only; the offsets within these sections are chosen by each caller of Caption.
constexpr auto kCaptionSections = std::to_array<std::string_view>({
    "MN_000",
    "MN300_000",
    "MN400_000",
    "MIXT300_000",
    "DLG_DYNA_000",
    "DLG_000",
    "DLG_BROWSE_000",
    "DLG_CUT_000",
    "DLG_COPY_000",
    "DLG_PASTE_000",
    "DLG_TIMES_000",
    "DLG_REPE_000",
    "DLG_PROP_000",
    "DLG_INSTR_000",
    "DLG_GRACE_000",
    "DLG_BRUSH_000",
    "DLG_TXT_000",
    "DLG_CHORD_000",
    "DLG_PRT_000",
    "DLG_PRW_000",
    "DLG_PREF_000",
    "DLG_MIX_000",
    "DLG_IMPA_000",
    "DLG_EXPA_000",
    "DLG_DIFE_000",
    "DLG_ASS_LR_000",
    "DLG_ASS_CR_000",
    "DLG_ASS_FG_000",
    "DLG_ASS_ST_000",
    "DLG_ASS_TR_000",
    "DLG300_ASS_DY_000",
    "DLG300_BEND_000",
    "DLG300_GRACE_000",
    "DLG300_IMPA_000",
    "DLG300_IMPM_000",
    "DLG300_MARKERS_000",
    "DLG300_MIDISETUP_000",
    "DLG300_PREF_000",
    "DLG300_SCORE_INFO_000",
    "DLG300_TRACK_INFO_000",
    "DLG400_ASS_PERCU_000",
    "DLG400_ASS_PM_000",
    "DLG400_ASS_TR_000",
    "DLG400_BRUSH_000",
    "DLG400_CHORD_000",
    "DLG400_EXPBMP_000",
    "DLG400_EXPWAV_000",
    "DLG400_FRETBOARD_000",
    "DLG400_KEYBOARD_000",
    "DLG400_KEYSIGN_000",
    "DLG400_MIX_000",
    "DLG400_HELP_000",
    "DLG400_NEWTUNE_000",
    "DLG400_PREF_000",
    "DLG400_SCALES_000",
    "DLG400_SCORE_INFO_000",
    "DLG400_TRACK_INFO_000",
    "DLG400_TREMOLOBAR_000",
    "DLG400_TRILL_000",
    "DLG400_WAVEEXPSETUP_000",
    "DLG500_MUSICXML_000",
});

}  // namespace

// The span views a static constexpr array, so it stays valid after the call returns.
std::span<const MessageSection> MessageSections() { return kSections; }

std::span<const std::string_view> CaptionSections() { return kCaptionSections; }

}  // namespace fw
