#!/usr/bin/env python3
"""Draws the editor's toolbar pictures as small SVG files in src/ui/icons.

One style for all: a 24x24 canvas, round-capped strokes in slate, one blue
accent, music glyphs drawn as shapes or set in DejaVu. Run it again after
changing a picture here; the SVG files are committed."""
import os

OUT = os.path.join(os.path.dirname(__file__), '..', 'src', 'ui', 'icons')
INK = '#2e3b4e'
ACC = '#2a78c2'
RED = '#c8413b'
GRN = '#3a9a4a'
AMB = '#d49a1c'


def svg(body, size=24):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{size}" viewBox="0 0 24 24">'
            f'<g fill="none" stroke="{INK}" stroke-width="1.7" stroke-linecap="round" stroke-linejoin="round">'
            f'{body}</g></svg>\n')


def text(t, x=12, y=17, size=13, weight='bold', style='normal', family='DejaVu Sans', color=INK):
    return (f'<text x="{x}" y="{y}" font-family="{family}" font-size="{size}" font-weight="{weight}" '
            f'font-style="{style}" text-anchor="middle" fill="{color}" stroke="none">{t}</text>')


def head(x, y, filled=True, color=INK):
    fill = color if filled else 'none'
    return f'<ellipse cx="{x}" cy="{y}" rx="3.3" ry="2.4" transform="rotate(-20 {x} {y})" fill="{fill}" stroke="{color}"/>'


def note(flags=0, filled=True, stem=True):
    s = head(10, 18, filled)
    if stem:
        s += '<path d="M13.1 17V4"/>'
    for i in range(flags):
        y = 4 + i * 3.2
        s += f'<path d="M13.1 {y}c3 1.5 5 3 4 6.5"/>'
    return s


def plus(x=18.5, y=18.5, color=ACC):
    return f'<path d="M{x-3} {y}h6M{x} {y-3}v6" stroke="{color}" stroke-width="2"/>'


def minus(x=18.5, y=18.5, color=RED):
    return f'<path d="M{x-3} {y}h6" stroke="{color}" stroke-width="2"/>'


def arrow(d, color=ACC):
    # d: 'up', 'down', 'left', 'right'
    paths = {'up': 'M12 19V6M7 11l5-5 5 5', 'down': 'M12 5v13M7 13l5 5 5-5',
             'left': 'M19 12H6M11 7l-5 5 5 5', 'right': 'M5 12h13M13 7l5 5-5 5'}
    return f'<path d="{paths[d]}" stroke="{color}" stroke-width="2"/>'


def flag(x=6):
    return (f'<path d="M{x} 21V4"/><path d="M{x} 4h9l-2 3 2 3h-9" fill="{ACC}" fill-opacity=".25" stroke="{ACC}"/>')


def page():
    return '<path d="M6 3h8l4 4v14H6z"/><path d="M14 3v4h4"/>'


I = {}
# ---- standard
I['Fichier_Nouveau'] = page() + plus(17, 17)
I['Fichier_Ouvrir'] = '<path d="M3 6h6l2 2h9v11H3z"/><path d="M3 11h17" stroke="' + ACC + '"/>'
I['Fichier_Enregistrer'] = '<path d="M4 4h13l3 3v13H4z"/><path d="M8 4v5h7V4"/><rect x="8" y="13" width="8" height="7" stroke="' + ACC + '"/>'
I['Fichier_Imprimer'] = '<path d="M7 9V3h10v6"/><rect x="3" y="9" width="18" height="8" rx="1.5"/><path d="M7 14h10v7H7z" stroke="' + ACC + '"/>'
I['Fichier_Imp_Apercu'] = page() + f'<circle cx="11" cy="13" r="3.5" stroke="{ACC}"/><path d="M13.5 15.5l4 4" stroke="{ACC}" stroke-width="2"/>'
I['Edition_Couper'] = '<circle cx="7" cy="18" r="2.6"/><circle cx="17" cy="18" r="2.6"/><path d="M8.8 16L17 4M15.2 16L7 4"/>'
I['Edition_Copier'] = '<rect x="4" y="4" width="11" height="13" rx="1"/><rect x="9" y="8" width="11" height="13" rx="1" stroke="' + ACC + '"/>'
I['Edition_Coller'] = '<rect x="5" y="5" width="14" height="16" rx="1.5"/><path d="M9 3h6v4H9z" stroke="' + ACC + '"/><path d="M9 12h6M9 16h6"/>'
I['Edition_Annuler'] = '<path d="M9 8H15a5 5 0 0 1 0 10H8"/><path d="M12 4L8 8l4 4" stroke="' + ACC + '" stroke-width="2"/>'
I['Edition_Retablir'] = '<path d="M15 8H9a5 5 0 0 0 0 10h7"/><path d="M12 4l4 4-4 4" stroke="' + ACC + '" stroke-width="2"/>'
I['Fichier_Proprietes'] = '<circle cx="12" cy="12" r="9"/>' + text('i', 12, 17, 12, color=ACC)
I['Options_Preferences'] = ('<circle cx="12" cy="12" r="3.2" stroke="' + ACC + '"/>'
                            '<path d="M12 2.5v3M12 18.5v3M2.5 12h3M18.5 12h3M5.3 5.3l2.1 2.1M16.6 16.6l2.1 2.1'
                            'M5.3 18.7l2.1-2.1M16.6 7.4l2.1-2.1"/><circle cx="12" cy="12" r="6.5"/>')
# ---- play
TRI = f'fill="{ACC}" stroke="{ACC}"'
I['Lecture_JouerPosEC'] = f'<path d="M7 4l13 8-13 8z" {TRI}/>'
I['Lecture_Stop'] = f'<rect x="6" y="6" width="12" height="12" rx="1" fill="{INK}"/>'
I['Lecture_Debut'] = f'<path d="M4 5v14"/><path d="M13 6l-8 6 8 6z" {TRI}/><path d="M21 6l-8 6 8 6z" {TRI}/>'
I['Lecture_RetourRapide'] = f'<path d="M11 6l-8 6 8 6z" {TRI}/><path d="M20 6l-8 6 8 6z" {TRI}/>'
I['Lecture_PasAPas_Ar'] = f'<path d="M6 5v14"/><path d="M18 6l-10 6 10 6z" {TRI}/>'
I['Lecture_PasAPas_Av'] = f'<path d="M18 5v14"/><path d="M6 6l10 6-10 6z" {TRI}/>'
I['Lecture_AvanceRapide'] = f'<path d="M4 6l8 6-8 6z" {TRI}/><path d="M13 6l8 6-8 6z" {TRI}/>'
I['Lecture_Fin'] = f'<path d="M20 5v14"/><path d="M3 6l8 6-8 6z" {TRI}/><path d="M11 6l8 6-8 6z" {TRI}/>'
I['Lecture_EnBoucle'] = (f'<path d="M5 11V9a3 3 0 0 1 3-3h11"/><path d="M16 3l3 3-3 3" stroke="{ACC}"/>'
                         f'<path d="M19 13v2a3 3 0 0 1-3 3H5"/><path d="M8 21l-3-3 3-3" stroke="{ACC}"/>')
I['Lecture_Metronome'] = f'<path d="M8 3h8l4 18H4z"/><path d="M12 17l5-11" stroke="{ACC}" stroke-width="2"/><path d="M6 17h12"/>'
I['Lecture_CountDown'] = text('3 2 1', 12, 16, 8.5) + '<path d="M4 19h16" stroke="' + ACC + '"/>'
I['Lecture_JouerPendantSaisie'] = (f'<path d="M3 9h4l5-4v14l-5-4H3z"/>'
                                   f'<path d="M15 9a4 4 0 0 1 0 6M18 6a8 8 0 0 1 0 12" stroke="{ACC}"/>')
# ---- bar
BARS = '<path d="M4 5v14M20 5v14"/><path d="M4 8h16M4 12h16M4 16h16" stroke-width="1" opacity=".6"/>'
I['Bar_Insert'] = BARS + plus(12, 12)
I['Bar_Clear'] = BARS + f'<path d="M9 9l6 6M15 9l-6 6" stroke="{RED}" stroke-width="2"/>'
I['Mesure_Signature'] = text('4', 12, 11.5, 10, family='DejaVu Serif') + text('4', 12, 21, 10, family='DejaVu Serif')
I['Mesure_KeySignature'] = text('\u266f', 12, 19, 17, family='DejaVu Sans', weight='normal')
DOTS = f'<circle cx="{{x}}" cy="9.5" r="1.2" fill="{INK}"/><circle cx="{{x}}" cy="14.5" r="1.2" fill="{INK}"/>'
I['Mesure_RenvDeb'] = '<path d="M6 4v16" stroke-width="3.2" stroke-linecap="butt"/><path d="M10 4v16"/>' + DOTS.format(x=14)
I['Mesure_RenvFin'] = DOTS.format(x=10) + '<path d="M14 4v16"/><path d="M18 4v16" stroke-width="3.2" stroke-linecap="butt"/>'
I['Mesure_Repet'] = '<path d="M4 20V5h16"/>' + text('1.', 10, 15, 9) + '<path d="M15 20V11" stroke-width="1"/>'
I['Mesure_DoubleBarre'] = '<path d="M9 4v16M14 4v16"/>'
# ---- markers
I['Marker_Ajouter'] = flag() + plus(18, 18)
I['Marker_Liste'] = flag(5) + '<path d="M15 14h6M15 17h6M15 20h6"/>'
I['Marker_AllerPrec'] = flag(16) + '<path d="M12 16H3M6 13l-3 3 3 3" stroke="' + ACC + '" stroke-width="1.8"/>'
I['Marker_AllerSuiv'] = flag(5) + '<path d="M12 16h9M18 13l3 3-3 3" stroke="' + ACC + '" stroke-width="1.8"/>'
# ---- dynamics
for n, t in [('ppp', 'ppp'), ('pp', 'pp'), ('p', 'p'), ('mp', 'mp'), ('mf', 'mf'), ('f', 'f'), ('ff', 'ff'), ('fff', 'fff')]:
    size = 13 if len(t) < 3 else 10
    I['Dynamic_' + n] = text(t, 12, 16, size, style='italic', family='DejaVu Serif')
I['Dynamic_Accord'] = text('f', 8, 16, 13, style='italic', family='DejaVu Serif') + \
    f'<path d="M15 4v16" stroke="{ACC}"/>' + ''.join(f'<circle cx="18" cy="{y}" r="1.4" fill="{ACC}" stroke="none"/>' for y in (6, 12, 18))
# ---- view
I['Affichage_Vue_Multipiste'] = ''.join(f'<rect x="3" y="{y}" width="18" height="4.5" rx=".8"/>' for y in (3, 9.5, 16))
I['Affichage_Scrolling_Vertical'] = '<rect x="4" y="3" width="11" height="18" rx="1"/>' + \
    f'<path d="M19 6v12M16.5 15.5L19 18l2.5-2.5" stroke="{ACC}" stroke-width="1.8"/>'
I['Affichage_Scrolling_Horizontal'] = '<rect x="3" y="4" width="18" height="11" rx="1"/>' + \
    f'<path d="M6 19h12M15.5 16.5L18 19l-2.5 2.5" stroke="{ACC}" stroke-width="1.8"/>'
I['Affichage_StandardNotation'] = '<path d="M2 6h20M2 9.5h20M2 13h20M2 16.5h20M2 20h20" stroke-width="1"/>' + \
    head(10, 13, True, ACC) + f'<path d="M13.1 12V3" stroke="{ACC}"/>'
I['Affichage_PermuterVue'] = '<rect x="3" y="3" width="12" height="7" rx="1"/><rect x="3" y="14" width="12" height="7" rx="1"/>' + \
    f'<path d="M19 4v16M16.5 6.5L19 4l2.5 2.5M16.5 17.5L19 20l2.5-2.5" stroke="{ACC}" stroke-width="1.8"/>'
# ---- durations
I['Duree_Accord_Ronde'] = f'<ellipse cx="12" cy="13" rx="5" ry="3.4" stroke-width="2.2"/>'
I['Duree_Accord_Blanche'] = note(0, False)
I['Duree_Accord_Noire'] = note(0)
I['Duree_Accord_Croche'] = note(1)
I['Duree_Accord_DCroche'] = note(2)
I['Duree_Accord_TCroche'] = note(3)
I['Duree_Accord_QCroche'] = note(4)
I['Duree_Accord_Pointe'] = note(0) + f'<circle cx="18" cy="18" r="1.8" fill="{ACC}" stroke="none"/>'
I['Duree_Accord_Triolet_3'] = '<path d="M4 9V6h16v3"/>' + text('3', 12, 21, 12)
I['Duree_Note_Pointe'] = I['Duree_Accord_Pointe']
I['Duree_Note_XTuplet'] = '<path d="M4 9V6h16v3"/>' + text('n', 12, 20, 12, style='italic', family='DejaVu Serif')
I['Duree_Note_Liee'] = head(6, 16) + head(18, 16) + f'<path d="M5 11c3-4 11-4 14 0" stroke="{ACC}" stroke-width="1.8"/>'
I['Duree_Accord_Silence'] = '<path d="M10 3l4 4.5-3.5 4 4 4.5c-3-1-5 0-3 4" stroke-width="2.2"/>'
# ---- notes and beats
COL = '<rect x="5" y="3" width="7" height="18" rx="1"/>'
I['Beat_Insert'] = COL + plus(18, 12)
I['Beat_Delete'] = COL + minus(18, 12)
I['Beat_Link'] = f'<path d="M7 18V6M17 18V6"/><path d="M7 6h10" stroke="{ACC}" stroke-width="3"/>' + head(5, 18) + head(15, 18)
I['Note_NSUp'] = head(8, 17) + '<path d="M11 16V6"/>' + text('+\u00bd', 17, 12, 7.5, color=ACC)
I['Note_NSDown'] = head(8, 17) + '<path d="M11 16V6"/>' + text('\u2212\u00bd', 17, 12, 7.5, color=RED)
STR = '<path d="M2 6h12M2 12h12M2 18h12" stroke-width="1.1"/>'
I['Note_MoveUp'] = STR + f'<circle cx="8" cy="12" r="2.4" fill="{INK}" stroke="none"/>' + \
    f'<path d="M19 19V5M16 8l3-3 3 3" stroke="{ACC}" stroke-width="1.8"/>'
I['Note_MoveDown'] = STR + f'<circle cx="8" cy="12" r="2.4" fill="{INK}" stroke="none"/>' + \
    f'<path d="M19 5v14M16 16l3 3 3-3" stroke="{ACC}" stroke-width="1.8"/>'
I['EffetNote_DeadNote'] = '<path d="M6 6l12 12M18 6L6 18" stroke-width="2.6"/>'
# ---- effects
I['EffetNote_BendType'] = f'<path d="M4 20h5c5 0 7-6 7-14" stroke="{ACC}" stroke-width="2"/><path d="M12.5 9L16 5.5 19.5 9" stroke="{ACC}" stroke-width="2"/>'
I['EffetNote_HOPO'] = '<path d="M4 14c2-6 14-6 16 0" stroke="' + ACC + '"/>' + text('H', 12, 21, 9)
I['EffetNote_ShiftSlide'] = f'<path d="M4 18L20 6" stroke="{ACC}" stroke-width="2"/>' + text('S', 7, 10, 8)
I['EffetNote_LegatoSlide'] = f'<path d="M4 20L20 8" stroke="{ACC}" stroke-width="2"/><path d="M4 11c3-6 13-8 16-4"/>'
I['EffetNote_LetRing'] = text('l.r.', 10, 12, 9, style='italic', family='DejaVu Serif') + '<path d="M4 17h16" stroke-dasharray="2 2.4" stroke="' + ACC + '"/>'
I['EffetNote_PM'] = text('P.M.', 12, 15, 8.5)
I['EffetNote_Staccato'] = head(9, 9) + '<path d="M12.1 8v-5"/>' + f'<circle cx="9" cy="18" r="2" fill="{ACC}" stroke="none"/>'
I['EffetNote_Sugeree'] = '<path d="M7 6c-4 4-4 8 0 12M17 6c4 4 4 8 0 12"/>' + head(12, 12)
I['EffetNote_Accentued'] = f'<path d="M5 7l14 5-14 5" stroke="{ACC}" stroke-width="2.2"/>'
WAVE = 'M2 12c1.5-3 3-3 4.5 0s3 3 4.5 0 3-3 4.5 0 3 3 4.5 0'
I['EffetNote_Vibrato'] = f'<path d="{WAVE}" stroke="{ACC}" stroke-width="2"/>'
I['EffetAccord_WideVibrato'] = f'<path d="M2 12c2-6 4-6 6 0s4 6 6 0 4-6 6 0" stroke="{ACC}" stroke-width="2.6"/>'
I['EffetNote_Appogiature'] = '<ellipse cx="8" cy="17" rx="2.6" ry="1.9" transform="rotate(-20 8 17)" fill="' + INK + '"/>' + \
    '<path d="M10.4 16V5c2 1 4 2 3 5"/><path d="M6 12l8-4" stroke="' + ACC + '"/>' + head(17, 19)
I['EffetNote_Trill'] = text('tr', 9, 15, 11, style='italic', family='DejaVu Serif') + f'<path d="M15 12c1-2 2-2 3 0s2 2 3 0" stroke="{ACC}"/>'
I['EffetNote_TremoloP1'] = '<path d="M12 3v18"/>' + ''.join(f'<path d="M8 {y}l8-3" stroke="{ACC}" stroke-width="2"/>' for y in (9, 13, 17))
I['Effet_Note_Harmonic_Nat'] = f'<path d="M12 4l7 8-7 8-7-8z" stroke="{ACC}" stroke-width="2"/>'
I['EffetAccord_FadeIn'] = f'<path d="M21 6L3 12l18 6" stroke="{ACC}" stroke-width="2"/>'
I['EffetAccord_Tapping'] = text('T', 12, 18, 15)
I['EffetAccord_Slap'] = text('S', 12, 18, 15, color=ACC)
I['EffetAccord_Pop'] = text('P', 12, 18, 15, color=ACC)
BRUSH = 'M12 {a}c-3 2 3 4 0 6s3 4 0 6'
I['EffetAccord_BrushUp'] = f'<path d="M10 3c-3 3 3 5 0 8s3 5 0 8"/><path d="M15 4v15M12 16l3 3 3-3" stroke="{ACC}" stroke-width="1.8"/>'
I['EffetAccord_BrushDown'] = f'<path d="M10 3c-3 3 3 5 0 8s3 5 0 8"/><path d="M15 20V5M12 8l3-3 3 3" stroke="{ACC}" stroke-width="1.8"/>'
I['EffetAccord_PickStroke_Up'] = f'<path d="M6 5l6 14 6-14" stroke-width="2.2"/>'
I['EffetAccord_PickStroke_Down'] = f'<path d="M6 19V6h12v13" stroke-width="2.2"/><path d="M6 6h12" stroke-width="3.5"/>'
I['EffetAccord_TremoloBar'] = f'<path d="M3 7h5l4 10 4-10h5" stroke="{ACC}" stroke-width="2"/>'
I['Accord_Diagramme'] = '<path d="M5 5h14" stroke-width="2.6"/><path d="M5 5v15M9.7 5v15M14.3 5v15M19 5v15M5 10h14M5 15h14M5 20h14" stroke-width="1"/>' + \
    f'<circle cx="9.7" cy="12.5" r="1.8" fill="{ACC}" stroke="none"/><circle cx="14.3" cy="17.5" r="1.8" fill="{ACC}" stroke="none"/>'
I['Accord_Texte'] = '<rect x="3" y="4" width="18" height="16" rx="1.5"/>' + text('Aa', 12, 16.5, 9.5, color=ACC)
# ---- bar state pictures of the status bar
I['Img_Mesure_Complete'] = f'<circle cx="12" cy="12" r="9" fill="{GRN}" stroke="none"/><path d="M7.5 12.5l3 3 6-6.5" stroke="#fff" stroke-width="2.4"/>'
I['Img_Mesure_Incomplete'] = f'<circle cx="12" cy="12" r="9" fill="{AMB}" stroke="none"/><path d="M7 12h10" stroke="#fff" stroke-width="2.6"/>'
I['Img_Mesure_Depassee'] = f'<circle cx="12" cy="12" r="9" fill="{RED}" stroke="none"/><path d="M12 6.5v7" stroke="#fff" stroke-width="2.6"/><circle cx="12" cy="17" r="1.5" fill="#fff" stroke="none"/>'

APP = ('<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 64 64">'
       '<rect x="3" y="3" width="58" height="58" rx="12" fill="#2a78c2"/>'
       '<rect x="3" y="3" width="58" height="29" rx="12" fill="#3d8bd4"/><rect x="3" y="20" width="58" height="12" fill="#3d8bd4"/>'
       '<g stroke="#eaf2fb" stroke-width="1.6">'
       + ''.join(f'<path d="M10 {y}h44"/>' for y in (16, 22, 28, 34, 40, 46)) +
       '</g><path d="M10 13v36M54 13v36" stroke="#eaf2fb" stroke-width="2.4"/>'
       '<g font-family="DejaVu Sans" font-weight="bold" font-size="9" fill="#2e3b4e" text-anchor="middle">'
       '<rect x="19" y="18" width="9" height="9" rx="2" fill="#fff"/><text x="23.5" y="25.5">3</text>'
       '<rect x="33" y="30" width="9" height="9" rx="2" fill="#fff"/><text x="37.5" y="37.5">5</text>'
       '<rect x="44" y="12" width="9" height="9" rx="2" fill="#fff"/><text x="48.5" y="19.5">7</text></g></svg>\n')

os.makedirs(OUT, exist_ok=True)
for name, body in I.items():
    with open(os.path.join(OUT, name + '.svg'), 'w', encoding='utf-8') as f:
        f.write(svg(body))
with open(os.path.join(OUT, 'fretwright.svg'), 'w', encoding='utf-8') as f:
    f.write(APP)
names = sorted(list(I) + ['fretwright'])
with open(os.path.join(OUT, 'icons.qrc'), 'w', encoding='utf-8') as f:
    f.write('<RCC>\n  <qresource prefix="/icons">\n')
    for n in names:
        f.write(f'    <file>{n}.svg</file>\n')
    f.write('  </qresource>\n</RCC>\n')
print(len(names), 'pictures')
