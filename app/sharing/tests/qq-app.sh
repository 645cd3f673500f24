#!/bin/sh
# The QQ app for walk-share-qzone.txt, run with the consent address the
# program opens: it reads the local peer's consent page and hands its 授权
# back to the running program, as the QQ app answers through the program's
# scheme (zelvane --open-url reaches the program of the same $ZELVANE_HOME).
page=$(curl -fsS "$1") || exit 1
answer=$(printf '%s\n' "$page" | sed -n 's/.*href="\([^"]*\)">授权<\/a>.*/\1/p')
[ -n "$answer" ] || exit 1
exec "${ZEL_BUILD_DIR:-build}/app/main/zelvane" --open-url "$answer"
