#!/usr/bin/env bash
# Books in their own code pages in a real terminal: a Cyrillic (866), a Greek (737) and a
# Central European (852) book show their letters cell for cell, in UTF-8 and as ASCII
# stand-ins; Find takes a Cyrillic word typed as UTF-8 and finds it in either case; Russian,
# Greek and Polish Markdown texts bound with --codepage auto show and find their letters; a
# book of volumes keeps one page for all of them; a letter the page lacks is refused by the
# line editor.
source "$(dirname "$0")/lib.sh"

# Writes BOOK from a source in PAGE whose line 1 is LETTERS, then 60 numbered lines of which
# line 40 is LINE40.
page_book() {
    local book=$1 page=$2 letters=$3 line40=$4 n
    {
        printf '@codepage %s\n@title %s\n%s\n' "$page" "$page" "$letters"
        for n in $(seq 2 60); do
            if ((n == 40)); then printf '%s\n' "$line40"; else printf 'Line %d\n' "$n"; fi
        done
    } >"$E2E_DIR/$page.tsl"
    "$TESSEL_BIN/tessel" bind -q "$E2E_DIR/$page.tsl" -o "$book"
}

trimmed_row() { e2e_row "$1" | sed 's/ *$//'; }

cyrillic='Ёлка, ёж и щи: АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ абвгдежзийклмнопрстуфхцчшщъыьэюя'
greek='Ελληνικά: ΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠΡΣΤΥΦΧΨΩ αβγδεζηθικλμνξοπρσςτυφχψω άέήίόύώ ϊϋ'
polish='Zażółć gęślą jaźń: ĄĆĘŁŃÓŚŹŻ ąćęłńóśźż Őő Űű Čč Řř Šš Žž'
page_book "$E2E_DIR/cyrillic" 866 "$cyrillic" "Строка сорок: ПРИВЕТ, мир"
page_book "$E2E_DIR/greek" 737 "$greek" "Line 40"
page_book "$E2E_DIR/polish" 852 "$polish" "Line 40"

for book in cyrillic:866:"$cyrillic" greek:737:"$greek" polish:852:"$polish"; do
    name=${book%%:*}
    rest=${book#*:}
    page=${rest%%:*}
    letters=${rest#*:}
    e2e_start 80 25 "./$name; echo status=\$?; sleep 60"
    e2e_wait_for_command_bar
    e2e_check "$page: the title row" "$page" "$(trimmed_row 1 | sed 's/^ *//')"
    e2e_check "$page: the letters, cell for cell" "$letters" "$(trimmed_row 2)"
    e2e_keys Escape
    e2e_wait_for "status=0"
done

# An ASCII-only terminal: the letters without their marks, Cyrillic and Greek by Latin ones.
e2e_start 80 25 "LC_ALL=C LANG=C ./cyrillic; echo status=\$?; sleep 60"
e2e_wait_for_command_bar
e2e_check "866 on an ASCII terminal" \
    "Elka, ez i si: ABVGDEZZIJKLMNOPRSTUFHCCSS'Y'EUA abvgdezzijklmnoprstufhccss'y'eua" \
    "$(trimmed_row 2)"
e2e_keys Escape
e2e_start 80 25 "LC_ALL=C LANG=C ./polish; echo status=\$?; sleep 60"
e2e_wait_for_command_bar
e2e_check "852 on an ASCII terminal" "Zazolc gesla jazn: ACELNOSZZ acelnoszz Oo Uu Cc Rr Ss Zz" \
    "$(trimmed_row 2)"
e2e_keys Escape

# Find a Cyrillic word typed as UTF-8, in small letters and in capitals: line 40 comes to row
# 12 (line 30 on top) both times.
for word in привет МИР; do
    e2e_start 80 25 "./cyrillic; echo status=\$?; sleep 60"
    e2e_wait_for_command_bar
    e2e_keys f
    e2e_wait_for "Find:"
    e2e_keys -l "$word"
    e2e_check "the Find field shows '$word'" 1 "$(e2e_row 25 | grep -cF "$word")"
    e2e_keys Enter
    e2e_wait_for_command_bar
    e2e_check "Find '$word': line 30 on top" "Line 30" "$(trimmed_row 2)"
    e2e_check "Find '$word': line 40 on row 12" "Строка сорок: ПРИВЕТ, мир" "$(trimmed_row 12)"
    e2e_keys Escape
done

# A Russian, a Greek and a Polish Markdown text with nothing but --codepage auto: each book
# shows its letters, and Find of a word in the other case brings its line to row 12.
markdown_book() {
    local name=$1 title=$2 line=$3 n
    {
        printf '# %s\n\n' "$title"
        for n in $(seq 30); do printf 'Line %d\n\n' "$n"; done
        printf '%s\n' "$line"
    } >"$E2E_DIR/$name.md"
    "$TESSEL_BIN/tessel" bind -q "$E2E_DIR/$name.md" -o "$E2E_DIR/$name-md" --codepage auto
}
markdown_book russian Книга "Съешь же ещё этих мягких французских булок"
markdown_book greek Βιβλίο "Ξεσκεπάζω την ψυχοφθόρα βδελυγμία"
markdown_book polish Książka "Zażółć gęślą jaźń"
for book in "russian:Книга:БУЛОК:Съешь же ещё этих мягких французских булок" \
    "greek:Βιβλίο:ΨΥΧΟΦΘΌΡΑ:Ξεσκεπάζω την ψυχοφθόρα βδελυγμία" \
    "polish:Książka:GĘŚLĄ:Zażółć gęślą jaźń"; do
    IFS=: read -r name title word line <<<"$book"
    e2e_start 80 25 "./$name-md; echo status=\$?; sleep 60"
    e2e_wait_for_command_bar
    e2e_check "$name Markdown: the title row" "$title" "$(trimmed_row 1 | sed 's/^ *//')"
    e2e_keys f
    e2e_wait_for "Find:"
    e2e_keys -l "$word"
    e2e_keys Enter
    e2e_wait_for_command_bar
    e2e_check "$name Markdown: Find '$word' brings its line to row 12" "$line" "$(trimmed_row 12)"
    e2e_keys Escape
done

# A book of two volumes in 866: the second volume's title and letters in the same page, and
# Find of a word typed in small letters from volume 1 reaches its capitals in volume 2.
{
    printf '@codepage 866\n@title Книга\nТом первый\n@volume Том второй\n'
    for n in $(seq 2 39); do printf 'Line %d\n' "$n"; done
    printf 'Строка сорок: ПРИВЕТ, мир\n'
} >"$E2E_DIR/volumes.tsl"
"$TESSEL_BIN/tessel" bind -q "$E2E_DIR/volumes.tsl" -o "$E2E_DIR/volumes"
e2e_start 80 25 "./volumes; echo status=\$?; sleep 60"
e2e_wait_for_command_bar
e2e_check "866 volumes: the title row" "Книга Vol 1/2" "$(trimmed_row 1 | sed -E 's/^ *//; s/  +/ /')"
e2e_keys f
e2e_wait_for "Find:"
e2e_keys -l "привет"
e2e_keys Enter
e2e_wait_for "Vol 2/2"
e2e_check "866 volumes: Find's title row" "Том второй Vol 2/2" \
    "$(trimmed_row 1 | sed -E 's/^ *//; s/  +/ /')"
e2e_check "866 volumes: Find's line on row 12" "Строка сорок: ПРИВЕТ, мир" "$(trimmed_row 12)"
e2e_keys Escape

# A letter the page lacks (Ω in 866) is refused as a character outside 32..125 is; the
# page's own letters around it are taken.
e2e_start 80 25 "./cyrillic; echo status=\$?; sleep 60"
e2e_wait_for_command_bar
e2e_keys f
e2e_wait_for "Find:"
e2e_keys -l "яΩя"
e2e_check "Ω refused, я taken" 1 "$(e2e_row 25 | grep -c 'Find: *яя *')"
e2e_keys Escape
e2e_keys Escape

e2e_finish
