#!/bin/sh
# --coupon end to end: the studio's coupon service on a free port of 127.0.0.1 with a
# fresh database, a headless game that types the number into the dialog, and the trace's
# last line after the redemption. Usage: coupon_cli.sh GAME COUPONS WORKDIR
set -u
game=$1; coupons=$2; dir=$3
rm -rf "$dir"; mkdir -p "$dir"
"$coupons" add 012345678 5 --db "$dir/c.db" || exit 1
"$coupons" serve --listen 127.0.0.1:0 --db "$dir/c.db" 2>"$dir/log" &
server=$!
trap 'kill $server 2>/dev/null; wait $server 2>/dev/null' EXIT
url=
for _ in $(seq 100); do
    url=$(sed -n 's/.* at \(http:\/\/127\.0\.0\.1:[0-9]*\/Vorlance\/SpendCoupon\.php\)$/\1/p' "$dir/log")
    [ -n "$url" ] && break
    sleep 0.05
done
[ -n "$url" ] || { echo "the service did not start"; cat "$dir/log"; exit 1; }

last() { tail -n 1 "$1"; }
# A good number: the start menu opens at the new level, which is stored.
"$game" --headless --mute --coupon 012345678 --coupon-endpoint "$url" --data-dir "$dir/game" --trace "$dir/t1" >"$dir/o1" || exit 1
last "$dir/t1" | grep -q '"fishLevel":5' || { echo "not unlocked:"; last "$dir/t1"; exit 1; }
last "$dir/t1" | grep -q '"screen":\["MainMenuBtns","Game_Start_Menu"' || { echo "no start menu:"; last "$dir/t1"; exit 1; }
"$coupons" list --db "$dir/c.db" | grep -q 'used' || { echo "the coupon is not spent"; exit 1; }
"$game" --headless --mute --frames 1 --data-dir "$dir/game" --trace - | head -n 1 | grep -q '"fishLevel":5' || { echo "not stored"; exit 1; }
# The same number again unlocks nothing; a malformed one sends nothing. Both runs end.
"$game" --headless --mute --coupon 012345678 --coupon-endpoint "$url" --data-dir "$dir/game" --trace "$dir/t2" >"$dir/o2" || exit 1
last "$dir/t2" | grep -q '"fishLevel":5' || exit 1
last "$dir/t2" | grep -q '"Coupon_Menu"' || { echo "the dialog should still show"; exit 1; }
"$game" --headless --mute --coupon 12345678 --coupon-endpoint "$url" --data-dir "$dir/game" --trace "$dir/t3" >"$dir/o3" || exit 1
last "$dir/t3" | grep -q '"Coupon_Menu"' || exit 1
[ "$(grep -c 'POST /Vorlance' "$dir/log")" -eq 2 ] || { echo "expected two requests:"; cat "$dir/log"; exit 1; }
# Nobody listening: the run still ends.
kill $server; wait $server 2>/dev/null
"$game" --headless --mute --coupon 123456789 --coupon-endpoint "$url" --data-dir "$dir/game" --trace "$dir/t4" >"$dir/o4" || exit 1
last "$dir/t4" | grep -q '"Coupon_Menu"' || exit 1
# Each run printed the dialog's status line once, with what it means.
said() { [ "$(cat "$1")" = "$2" ] || { echo "$1 says:"; cat "$1"; echo "not: $2"; exit 1; }; }
said "$dir/o1" "coupon: 완 료 (done: the levels are unlocked)"
said "$dir/o2" "coupon: 적용중.. (nothing unlocked: the coupon is unknown or used)"
said "$dir/o3" "coupon: 잘못된 쿠폰 번호입니다. (not a coupon number)"
said "$dir/o4" "coupon: 사용할 수 없는 쿠폰이거나 인터넷이 연결되지 않았습니다. (the coupon cannot be used, or no connection)"
echo ok
