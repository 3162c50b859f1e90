#!/usr/bin/env bash
# The commands README.md and docs/ show for the project's own programs and scripts exist, so
# that the text cannot drift from them:
#   - a program named as `build/bin/NAME ...` or by its bare name is built (a glob such as
#     build/bin/*_bench matches at least one), `build/lib/...` is there;
#   - a script named as scripts/... or .ci/... is in the checkout;
#   - every --switch shown after a program appears in its --help output, every --switch shown
#     after a script in the script's text (or scripts/common.sh, which the scripts share);
#   - a command word after a program (mixtool create, olservice serve) appears in its --help;
#   - a switch shown on its own (`--report`) belongs to a program named in the same section
#     of the page (or, failing that, on the page);
#   - VAR=value before a script names a variable the scripts read;
#   - -DNAME names a setting some CMakeLists.txt or cmake/*.cmake defines or reads.
# Commands are what the pages show in code spans and fenced code blocks.
#
#   DocCommandsCheck.sh ROOT BIN_DIR [PAGE.md ...]     (default: README.md and docs/*.md)
#   DocCommandsCheck.sh --self-test ROOT BIN_DIR FIXTURE.md
# The self-test checks the checker: every line of FIXTURE.md marked "<!-- drift -->" (or, in a
# code block, "# drift") must be reported, and no other line.
set -uo pipefail

if [ "${1:-}" = "--self-test" ]; then
    [ $# -eq 4 ] || { echo "usage: $0 --self-test ROOT BIN_DIR FIXTURE.md" >&2; exit 2; }
    fixture="$4"
    out="$(bash "$0" "$2" "$3" "$fixture")"
    code=$?
    echo "$out"
    [ $code -eq 1 ] || { echo "self-test: the check should fail on $fixture (exit $code)"; exit 1; }
    reported="$(echo "$out" | sed -n "s|^$fixture:\([0-9]*\): .*|\1|p" | sort -un)"
    marked="$(grep -nE '<!-- drift -->|# drift' "$fixture" | cut -d: -f1 | sort -un)"
    if [ "$reported" != "$marked" ]; then
        echo "self-test: lines reported: $(echo $reported); lines marked: $(echo $marked)"
        exit 1
    fi
    echo "self-test: every marked line reported, no other"
    exit 0
fi

[ $# -ge 2 ] || { echo "usage: $0 ROOT BIN_DIR [PAGE.md ...]" >&2; exit 2; }
ROOT="$1"
BIN="$2"
shift 2
pages=("$@")
if [ ${#pages[@]} -eq 0 ]; then
    pages=("$ROOT/README.md")
    for p in "$ROOT"/docs/*.md; do [ -e "$p" ] && pages+=("$p"); done
fi
LIB="$(cd "$BIN/.." && pwd)/lib"
set -f # the pages' words are never file patterns

# Commands of other projects the pages may show; they are not checked.
external=" ctest cmake ninja git apt-get sudo taskset xdg-open clang clang++ g++ gcc bash sh make "

# The programs of the build by name (test programs and fuzz replays are not the pages'). A
# build without benchmarks (the sanitizer builds) leaves their commands unchecked.
declare -A programs=()
benchBuilt=""
set +f
for f in "$BIN"/*; do
    [ -x "$f" ] && [ -f "$f" ] || continue
    n="${f##*/}"
    case "$n" in *_tests | *_replay | *_fuzz) continue ;; *_bench) benchBuilt=1 ;; esac
    programs["$n"]=1
done
set -f

# Every setting the build's CMake files name, for -DNAME.
cmakeText="$(find "$ROOT" \( -path "$ROOT/build*" -o -path "$ROOT/.git" \) -prune -o \
                  \( -name CMakeLists.txt -o -name '*.cmake' \) -print0 | xargs -0 cat)"
commonText="$(cat "$ROOT/scripts/common.sh" 2>/dev/null)"

problems=0
commands=0
switches=0
report() { # page line message
    echo "$1:$2: $3"
    problems=$((problems + 1))
}

# The text a switch is looked up in, by "kind:name": a program's --help (standard output and
# error: the data tools print their usage on the error output), a script's own text with the
# shared one, read when a record first needs it. A program that does not end normally on
# --help has none.
declare -A helpOf=()
load_help() { # kind:name
    [ -n "${helpOf[$1]+set}" ] && return
    local kind="${1%%:*}" name="${1#*:}" text
    if [ "$kind" = program ]; then
        text="$(timeout 60 "$BIN/$name" --help 2>&1 < /dev/null)"
        [ $? -ge 124 ] && text=""
    else
        text="$(cat "$ROOT/$name")"$'\n'"$commonText"
    fi
    helpOf[$1]="$text"
}

# Whether the word stands in the text, not followed or preceded by more of a name. Words are
# names of switches, commands, variables and settings: letters, digits, '_' and '-'.
has_word() { # text word
    local re="(^|[^A-Za-z0-9_-])$2([^A-Za-z0-9_-]|$)"
    [[ "$1" =~ $re ]]
}

# The commands of the pages, one record a line: page, line, section, text. Code spans of a
# paragraph (or list item, or table row) are joined across line breaks; each line of a fenced
# block is one command.
records="$(for page in "${pages[@]}"; do
    awk -v page="$page" '
        function flush(   s, rest, a, b) {
            if (para == "") return
            rest = para
            while ((a = index(rest, "`")) > 0) {
                rest = substr(rest, a + 1)
                b = index(rest, "`")
                if (b == 0) break
                s = substr(rest, 1, b - 1)
                rest = substr(rest, b + 1)
                if (s != "") printf "%s\t%d\t%d\t%s\n", page, paraLine, section, s
            }
            para = ""
        }
        /^```/ { flush(); fenced = !fenced; next }
        fenced {
            line = $0
            sub(/(^|[ \t])#.*$/, "", line)
            if (line ~ /[^ \t]/) printf "%s\t%d\t%d\t%s\n", page, NR, section, line
            next
        }
        /^#/ { flush(); section++; next }
        /^[ \t]*$/ { flush(); next }
        # A list item or a table row starts a record of its own.
        /^[ \t]*([-*+]|[0-9]+\.)[ \t]/ || /^\|/ { flush() }
        { if (para == "") paraLine = NR; para = para " " $0 }
        END { flush() }
    ' "$page"
done)"

# First pass: the program or script each record names, and which ones each section and each
# page name.
declare -A sectionNames=() pageNames=()
declare -a recKind=() recName=() recRest=()
i=0
while IFS=$'\t' read -r page line section text; do
    words=($text)
    kind=""
    name=""
    env=()
    j=0
    while [ $j -lt ${#words[@]} ] && [[ "${words[$j]}" =~ ^[A-Z_][A-Z0-9_]*= ]]; do
        env+=("${words[$j]%%=*}")
        j=$((j + 1))
    done
    first="${words[$j]:-}"
    first="${first#(}"
    rest=("${words[@]:$((j + 1))}")
    if [ -z "$benchBuilt" ] && [[ "$first" =~ _bench([,:\;\)]|$) ]]; then
        first=""
    fi
    case "$first" in
        build/bin/?* | ./build/bin/?*)
            name="${first#./}"
            name="${name#build/bin/}"
            name="${name%%[,;:)]*}"
            kind=program
            if [[ "$name" == *"*"* ]]; then
                match=""
                set +f
                for f in "$BIN"/$name; do [ -x "$f" ] && { match="${f##*/}"; break; }; done
                set -f
                if [ -z "$match" ]; then
                    report "$page" "$line" "no program of the build matches build/bin/$name"
                    kind=""
                else
                    name="$match"
                fi
            elif [ ! -x "$BIN/$name" ]; then
                report "$page" "$line" "build/bin/$name is not a program of the build"
                kind=""
            fi
            ;;
        build/lib/?*)
            f="${first#build/lib/}"
            f="${f%%[,;:)]*}"
            [ -e "$LIB/$f" ] || report "$page" "$line" "build/lib/$f is not built"
            ;;
        scripts/?* | .ci/?*)
            name="${first%%[,;:)]*}"
            if [ -f "$ROOT/$name" ]; then
                kind=script
            else
                report "$page" "$line" "$name is not in the checkout"
            fi
            ;;
        *)
            if [ -n "$first" ] && [ -n "${programs[$first]:-}" ]; then
                kind=program
                name="$first"
            elif [[ "$first" =~ ^[A-Za-z][A-Za-z0-9_]*$ ]] && [[ "${rest[0]:-}" == --* ]] &&
                 [[ "$external" != *" $first "* ]]; then
                report "$page" "$line" "$first is not a program of the build"
            fi
            ;;
    esac
    if [ -n "$kind" ]; then
        commands=$((commands + 1))
        [[ "${sectionNames["$page:$section"]:-} " == *" $kind:$name "* ]] ||
            sectionNames["$page:$section"]+=" $kind:$name"
        [[ "${pageNames["$page"]:-} " == *" $kind:$name "* ]] || pageNames["$page"]+=" $kind:$name"
        if [ "$kind" = script ]; then
            load_help "$kind:$name"
            for v in "${env[@]}"; do
                has_word "${helpOf["$kind:$name"]}" "$v" || report "$page" "$line" "$name reads no $v"
            done
        fi
    fi
    recKind[$i]="$kind"
    recName[$i]="$name"
    recRest[$i]="${rest[*]}"
    i=$((i + 1))
done <<< "$records"

# Second pass: the switches, command words and settings each record shows.
i=0
while IFS=$'\t' read -r page line section text; do
    kind="${recKind[$i]}"
    name="${recName[$i]}"
    rest=(${recRest[$i]})
    i=$((i + 1))
    # -DNAME anywhere: a setting of the build.
    for w in $text; do
        [[ "$w" =~ ^-D([A-Z][A-Z0-9_]*) ]] || continue
        setting="${BASH_REMATCH[1]}"
        [[ "$setting" == CMAKE_* ]] && continue
        has_word "$cmakeText" "$setting" || report "$page" "$line" "-D$setting is no setting of the build"
    done
    if [ -n "$kind" ]; then
        # A command word right after a program (mixtool create), never a path or placeholder.
        if [ "$kind" = program ] && [[ "${rest[0]:-}" =~ ^[a-z][a-z0-9-]*$ ]]; then
            load_help "$kind:$name"
            has_word "${helpOf["$kind:$name"]}" "${rest[0]}" || report "$page" "$line" "$name has no command ${rest[0]}"
        fi
        candidates=("$kind:$name")
        words=("${rest[@]}")
    else
        # A switch on its own: a program or script of the section, else of the page.
        first="${text%% *}"
        first="${first#[}"
        [[ "$first" == --?* ]] || continue
        candidates=(${sectionNames["$page:$section"]:-})
        [ ${#candidates[@]} -gt 0 ] || candidates=(${pageNames["$page"]:-})
        if [ ${#candidates[@]} -eq 0 ]; then
            report "$page" "$line" "$first is shown without a program or script on its page"
            continue
        fi
        words=($text)
    fi
    for w in "${words[@]}"; do
        for piece in ${w//|/ }; do
            piece="${piece#[}"
            piece="${piece#(}"
            [[ "$piece" =~ ^(--[A-Za-z0-9][A-Za-z0-9_-]*) ]] || continue
            switch="${BASH_REMATCH[1]}"
            switches=$((switches + 1))
            found=""
            for c in "${candidates[@]}"; do
                load_help "$c"
                if [ "$switch" = --help ] && [ "${c%%:*}" = program ]; then
                    # Every program is run with --help: it must print something and end.
                    [ -n "${helpOf[$c]}" ] && { found=1; break; }
                elif has_word "${helpOf[$c]}" "$switch"; then
                    found=1
                    break
                fi
            done
            if [ -z "$found" ]; then
                names=""
                for c in "${candidates[@]}"; do names+=" ${c#*:}"; done
                report "$page" "$line" "$switch is not a switch of$names"
            fi
        done
    done
done <<< "$records"

echo "doc commands: $commands commands and $switches switches checked in ${#pages[@]} pages, $problems problems"
[ $problems -eq 0 ]
