#!/usr/bin/env bash
# Fails when a source file includes a folder that is not below its own in the
# layers: platform (interfaces, pure parts) < numbers < shell < graphics <
# the tools < program < cli (the command line). The operating-system adapters (platform/posix) and the
# terminal front end above them sit beside the platform; only main.cpp wires
# them in.
set -euo pipefail
cd "$(dirname "$0")/../src"

allowed() {
    case "$1" in
        platform) echo "platform" ;;
        platform/posix) echo "platform platform/posix" ;;
        platform/terminal) echo "platform platform/posix platform/terminal" ;;
        numbers) echo "platform numbers" ;;
        shell) echo "platform numbers shell" ;;
        graphics) echo "platform numbers shell graphics" ;;
        calculator | tools) echo "platform numbers shell $1" ;;
        solver | complex) echo "platform numbers shell graphics $1" ;;
        program) echo "platform numbers shell graphics calculator solver complex tools program" ;;
        cli) echo "platform numbers shell graphics calculator solver complex tools program cli" ;;
        *) echo "" ;;
    esac
}

status=0
while IFS= read -r file; do
    folder=$(dirname "$file")
    [ "$folder" = "." ] && continue  # main.cpp wires everything
    ok=$(allowed "$folder")
    if [ -z "$ok" ]; then
        echo "$file: folder '$folder' has no place in the layers" >&2
        status=1
        continue
    fi
    while IFS= read -r included; do
        target=$(dirname "$included")
        case " $ok " in
            *" $target "*) ;;
            *) echo "$file includes \"$included\": $folder may not depend on $target" >&2; status=1 ;;
        esac
    done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
done < <(find . -name '*.cpp' -o -name '*.h' | sed 's|^\./||' | sort)

[ $status -eq 0 ] && echo "layers: every include goes downwards"
exit $status
