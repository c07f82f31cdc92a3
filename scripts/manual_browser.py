#!/usr/bin/python3
"""The manual in a real browser: headless Chromium, driven through its DevTools protocol on a
pipe (no port, no network).

  manual_browser.py check PAGE           loads PAGE, then follows every link inside it and finds
                                         every picture as Chromium shows them; status 1 and the
                                         faults on standard error when one fails
  manual_browser.py sections PAGE FOLDER takes a picture of each section (each h2) of PAGE as a
                                         light and as a dark desktop shows it, into FOLDER
"""
import base64
import json
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile

WIDTH = 1000


class Browser:
    """One headless Chromium with a profile of its own, ended when done."""

    def __init__(self):
        self.profile = tempfile.mkdtemp(prefix="manual-browser-")
        to_browser_r, self.to_browser = os.pipe()
        self.from_browser, from_browser_w = os.pipe()
        os.set_inheritable(to_browser_r, True)
        os.set_inheritable(from_browser_w, True)
        command = [shutil.which("chromium") or "chromium", "--headless=new", "--no-sandbox",
                   "--disable-gpu", "--hide-scrollbars", "--no-first-run",
                   "--disable-background-networking", "--user-data-dir=" + self.profile,
                   "--remote-debugging-pipe", f"--window-size={WIDTH},800", "about:blank"]
        env = dict(os.environ)
        env.pop("DBUS_SESSION_BUS_ADDRESS", None)

        def pipes():  # the protocol's descriptors 3 (commands in) and 4 (answers out)
            os.dup2(to_browser_r, 3)
            os.dup2(from_browser_w, 4)

        self.process = subprocess.Popen(command, preexec_fn=pipes, pass_fds=(), env=env,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                        close_fds=False)
        os.close(to_browser_r)
        os.close(from_browser_w)
        self.reader = os.fdopen(self.from_browser, "rb")
        self.next_id = 0
        self.session = None
        self.events = []
        target = next(t for t in self.call("Target.getTargets")["targetInfos"]
                      if t["type"] == "page")
        self.session = self.call("Target.attachToTarget", targetId=target["targetId"],
                                 flatten=True)["sessionId"]
        self.call("Page.enable")

    def close(self):
        try:
            self.call("Browser.close")
        except Exception:  # the browser may be gone already; it is ended below all the same
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        shutil.rmtree(self.profile, ignore_errors=True)

    def _read(self):
        data = bytearray()
        while True:
            byte = self.reader.read(1)
            if not byte:
                raise RuntimeError("the browser ended")
            if byte == b"\0":
                return json.loads(data)
            data += byte

    def call(self, method, **params):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params}
        if self.session and not method.startswith(("Target.", "Browser.")):
            message["sessionId"] = self.session
        os.write(self.to_browser, json.dumps(message).encode() + b"\0")
        while True:
            answer = self._read()
            if answer.get("id") == self.next_id:
                if "error" in answer:
                    raise RuntimeError(f"{method}: {answer['error']}")
                return answer["result"]
            self.events.append(answer)

    def wait_event(self, method):
        while True:
            for i, event in enumerate(self.events):
                if event.get("method") == method:
                    return self.events.pop(i)
            self.events.append(self._read())

    def open(self, url):
        """Loads the page; False when there is none."""
        self.events.clear()
        answer = self.call("Page.navigate", url=url)
        self.wait_event("Page.loadEventFired")
        return "errorText" not in answer

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True,
                           awaitPromise=True)
        if "exceptionDetails" in result:
            raise RuntimeError(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")


# Run in the page: every picture decoded with its size and text, every link to a place that is
# there. Links to other pages of the manual come back to be opened in turn.
CHECK_PAGE = """(async () => {
  const faults = [], pages = [];
  for (const img of document.images) {
    try { await img.decode(); } catch (e) {}
    const name = img.getAttribute('src');
    if (!img.complete || img.naturalWidth === 0) faults.push('picture not shown: ' + name);
    else if (img.naturalWidth !== img.width && img.width === Number(img.getAttribute('width')))
      faults.push(name + ' is ' + img.naturalWidth + ' wide, the page says ' + img.width);
    if (!(img.getAttribute('alt') || '').trim()) faults.push('no text for ' + name);
  }
  for (const a of document.querySelectorAll('a[href]')) {
    const href = a.getAttribute('href');
    const url = new URL(href, document.baseURI);
    if (url.protocol !== 'file:') { faults.push('leaves the manual: ' + href); continue; }
    const here = url.href.split('#')[0] === document.baseURI.split('#')[0];
    if (here) {
      if (url.hash && !document.getElementById(decodeURIComponent(url.hash.slice(1))))
        faults.push('no place ' + href);
    } else pages.push(url.href);
  }
  return {faults, pages};
})()"""


def check(page):
    browser = Browser()
    faults = []
    try:
        start = pathlib.Path(page).resolve().as_uri()
        todo, ids = [(start, "the command line")], {}
        while todo:
            url, origin = todo.pop()
            base, _, place = url.partition("#")
            if base not in ids:
                if not browser.open(base):
                    faults.append(f"{origin}: no such page {base}")
                    ids[base] = None
                    continue
                result = browser.evaluate(CHECK_PAGE)
                faults += [f"{base}: {fault}" for fault in result["faults"]]
                ids[base] = set(browser.evaluate("[...document.querySelectorAll('[id]')]"
                                                 ".map(e => e.id)"))
                todo += [(other, base) for other in result["pages"]]
            if place and ids[base] is not None and place not in ids[base]:
                faults.append(f"{origin}: no place {url}")
    finally:
        browser.close()
    for fault in dict.fromkeys(faults):
        print(fault, file=sys.stderr)
    return 1 if faults else 0


def sections(page, folder):
    out = pathlib.Path(folder)
    out.mkdir(parents=True, exist_ok=True)
    browser = Browser()
    try:
        browser.call("Emulation.setDeviceMetricsOverride", width=WIDTH, height=800,
                     deviceScaleFactor=1, mobile=False)
        for scheme in ("light", "dark"):
            browser.call("Emulation.setEmulatedMedia",
                         features=[{"name": "prefers-color-scheme", "value": scheme}])
            browser.open(pathlib.Path(page).resolve().as_uri())
            browser.evaluate("Promise.all([...document.images].map(i => i.decode()"
                             ".catch(() => {})))")
            # Each section runs from its heading to the next heading of its rank.
            boxes = browser.evaluate("""(() => {
              const heads = [...document.querySelectorAll('h1, h2')];
              const end = document.documentElement.scrollHeight;
              return heads.map((h, i) => {
                const top = h.getBoundingClientRect().top + scrollY - 8;
                const next = i + 1 < heads.length ?
                  heads[i + 1].getBoundingClientRect().top + scrollY - 8 : end;
                return {id: h.id || 'top', top: Math.max(0, top), height: next - top};
              });
            })()""")
            for box in boxes:
                shot = browser.call("Page.captureScreenshot", format="png",
                                    captureBeyondViewport=True,
                                    clip={"x": 0, "y": box["top"], "width": WIDTH,
                                          "height": box["height"], "scale": 1})
                name = out / f"{box['id']}-{scheme}.png"
                name.write_bytes(base64.b64decode(shot["data"]))
                print(f"{name}: {box['height']:.0f} px")
    finally:
        browser.close()
    return 0


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "check":
        sys.exit(check(sys.argv[2]))
    if len(sys.argv) == 4 and sys.argv[1] == "sections":
        sys.exit(sections(sys.argv[2], sys.argv[3]))
    print(__doc__, file=sys.stderr)
    sys.exit(2)
