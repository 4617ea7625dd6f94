# shellcheck shell=bash disable=SC2034 # what this sets is window-clipboard's and tests/desktop/package_test.sh's
# What the window test knows of the window, kept beside it: the package's tests check the installed program and stand
# on nothing of the source tree outside debian/tests. tests/desktop/package_test.sh (ctest -L package) checks that it
# stays the design's.

# window_caption <major.minor>: the caption of the program's window, which names the program and its version.
window_caption() { echo "Kestrilo v$1 by Morvane"; }
# The window's size in the single mode, in which it starts.
window_size=331x156
# The controls clicked, at their places in the window's design (the single mode's): x y in window pixels.
declare -A at=(
    [PassLength]="280 14"  # the length field
    [OwnPass]="222 91"     # Свой пароль's box
    [GnrtdPass]="160 110"  # the password field
    [GenBtn]="44 140"      # Генерировать
    [CopyBtn]="205 140"    # Копировать
    [ExitBtn]="285 140"    # Выход
)
