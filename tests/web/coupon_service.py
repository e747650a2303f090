"""quillmere-coupons serving a fresh database on a free port of 127.0.0.1 for one web
origin, with one coupon in it."""

import os
import re
import subprocess
import time

from cdp import end_process


class CouponService:
    def __init__(self, exe, folder, origin, number="012345678", levels=5):
        self.exe, self.number, self.levels = exe, number, levels
        os.makedirs(folder, exist_ok=True)
        self.db = os.path.join(folder, "coupons.db")
        subprocess.run([exe, "add", number, str(levels), "--db", self.db], check=True,
                       stdout=subprocess.DEVNULL, timeout=30)
        self.log_path = os.path.join(folder, "serve.log")
        self.log = open(self.log_path, "w")
        self.proc = subprocess.Popen([exe, "serve", "--listen", "127.0.0.1:0", "--db", self.db,
                                      "--allow-origin", origin], stdout=self.log, stderr=self.log)
        self.url = None
        end = time.monotonic() + 20
        while time.monotonic() < end and self.proc.poll() is None:
            with open(self.log_path) as f:
                m = re.search(r" at (http://127\.0\.0\.1:\d+/\S+)$", f.read(), re.M)
            if m:
                self.url = m.group(1)
                break
            time.sleep(0.05)
        if not self.url:
            self.close()
            with open(self.log_path) as f:
                raise RuntimeError("the coupon service did not start: " + f.read()[-500:])

    def state(self):
        """unused, used (with its time) or missing, as the service lists the coupon."""
        out = subprocess.run([self.exe, "list", "--db", self.db], check=True, capture_output=True, text=True,
                             timeout=30).stdout.split()
        return out[2] if len(out) > 2 else "missing"

    def requests(self):
        with open(self.log_path) as f:
            return f.read()

    def close(self):
        end_process(self.proc)
        self.log.close()
