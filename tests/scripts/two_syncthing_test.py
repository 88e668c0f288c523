#!/usr/bin/env python3
"""Two machines share one catalogue through two real Syncthing daemons, and keep every change.

    two_syncthing_test.py <zandrel-data>

Each machine is its own home and state folder, its own Zandrel folder holding
data/program.dat, and its own Syncthing daemon, which listens on 127.0.0.1 only, with
discovery, relays, NAT, usage reports, crash reports and upgrades off. A catalogue is copied
into machine A's folder and Syncthing carries it to B. With the link paused, A removes a
record and adds one and B edits one and adds one, each with the data tool; the link resumes
and Syncthing makes its conflict copy of the older version. One machine then runs
`merge --sync`, and once Syncthing has carried the result both machines must list every
change of both and no record twice, and `check` must find nothing left to fold in. That runs
four times: with either machine editing second (so either one's version becomes the conflict
copy) and either machine merging (so the data file it merges into is its own write or not).

Everything that waits polls a condition (through Syncthing's REST API, and the files on
disk) up to a deadline, and says what it waited for when the deadline passes. Both daemons
are stopped at the end of each case, also when it fails, and the temporary folder removed.
"""
import csv
import io
import json
import os
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time
import urllib.error
import urllib.parse
import urllib.request
import xml.etree.ElementTree as ElementTree

FOLDER_ID = "zandrel"
DATA_FILE = "data/program.dat"
# Syncthing's name for the version of data/program.dat that lost a conflict, beside it.
CONFLICT_COPY = re.compile(r"program\.sync-conflict-[0-9]{8}-[0-9]{6}-[A-Z0-9]{7}\.dat")
FIELDS = ["title", "publisher", "type", "computer", "version", "media", "copyright", "cost"]
# What a machine keeps to itself, which the sync folder is told to ignore: the writers' lock
# (a lock holds on one machine only, and Syncthing must never replace it), the backup and the
# new files of a save, and the copies a run leaves of unsaved changes.
STIGNORE = """\
/data/program.dat.lock
/data/program.dat.bak
/data/.program.dat.tmp-*
/data/program.dat.unsaved-*
"""
# Long enough for a slow CI machine; a healthy pair of daemons needs a few seconds at most.
DEADLINE_S = 90
POLL_S = 0.2

# The catalogue both machines start from: every record different, so that each change is
# seen in the records that come out.
INITIAL = [
    ["Quillwrite", "Quillbyte", "Word Processor", "PC", "2.1", "3.5 HD", "1993", "89.95"],
    ["Fernfile", "Quillbyte", "Database", "Portable", "3.0", "3.5 DD", "1992", "149.00"],
    ["Kestrel Chess", "Otterline", "Game", "PC", "1.1", "3.5 HD", "1994", "29.99"],
    ["Ledgerly", "Brassworks", "Accounting", "PC", "4.0", "5.25 HD", "1991", "199.00"],
    ["Skyplot", "Marrow & Finch", "Graphics", "PC", "1.5", "3.5 HD", "1995", "59.50"],
    ["Tidewatch", "Otterline", "Utility", "Portable", "2.0", "3.5 DD", "1990", "19.95"],
]
A_REMOVES = "Fernfile"
A_ADDS = ["Harbour Mail", "Brassworks", "Communications", "PC", "1.0", "3.5 HD", "1996", "39.00"]
B_EDITS = "Skyplot"
B_EDITED = ["Skyplot", "Marrow & Finch", "Graphics", "PC", "1.6", "3.5 HD", "1995", "64.50"]
B_ADDS = ["Wrenword", "Quillbyte", "Word Processor", "Portable", "1.2", "3.5 DD", "1993", "49.95"]


class Failure(Exception):
    """The case failed, for the reason given."""


def free_ports(count):
    """`count` different TCP ports on 127.0.0.1 that nothing listens on now: all are held
    while they are chosen, so none is handed out twice."""
    probes = [socket.socket() for _ in range(count)]
    try:
        for probe in probes:
            probe.bind(("127.0.0.1", 0))
        return [probe.getsockname()[1] for probe in probes]
    finally:
        for probe in probes:
            probe.close()


def wait_for(what, condition, deadline_s=DEADLINE_S):
    """Polls `condition` until it answers something true, and answers that; fails naming
    `what` once the deadline passes."""
    end = time.monotonic() + deadline_s
    while True:
        answer = condition()
        if answer:
            return answer
        if time.monotonic() > end:
            raise Failure(f"waited {deadline_s} s for {what}")
        time.sleep(POLL_S)


class Machine:
    """One machine: a home and state folder, a Zandrel folder, and a Syncthing daemon."""

    def __init__(self, name, root, data_tool, gui_port, listen_port):
        self.name = name
        self.root = os.path.join(root, name)
        self.data_tool = data_tool
        self.home = os.path.join(self.root, "home")
        self.state = os.path.join(self.root, "state")
        self.folder = os.path.join(self.root, "zandrel")
        self.scratch = os.path.join(self.root, "scratch")
        self.syncthing_home = os.path.join(self.root, "syncthing")
        self.log_path = os.path.join(self.root, "syncthing.log")
        for path in (self.home, self.state, self.scratch, os.path.join(self.folder, "data"),
                     os.path.join(self.folder, ".stfolder")):
            os.makedirs(path)
        with open(os.path.join(self.folder, ".stignore"), "w") as ignore:
            ignore.write(STIGNORE)
        self.gui_port = gui_port
        self.listen_port = listen_port
        self.api_key = f"zandrel-test-{name}-{os.getpid()}"
        self.process = None
        self.device_id = self._generate_identity()
        # Requests go straight to 127.0.0.1, whatever proxy the environment names.
        self.opener = urllib.request.build_opener(urllib.request.ProxyHandler({}))

    def environment(self):
        """The environment every command of this machine runs in: the test's own (a
        sanitizer's options pass through), with this machine's folders."""
        return machine_environment(self.home, self.state)

    def _generate_identity(self):
        """Makes this machine's key, certificate and first configuration; answers its ID."""
        done = subprocess.run(
            ["syncthing", "generate", f"--home={self.syncthing_home}", "--no-default-folder"],
            env=self.environment(), capture_output=True, text=True, timeout=60)
        if done.returncode != 0:
            raise Failure(f"syncthing generate for {self.name} failed: {done.stderr}")
        config = ElementTree.parse(self.config_path())
        return config.getroot().find("device").get("id")

    def config_path(self):
        return os.path.join(self.syncthing_home, "config.xml")

    def configure(self, peer, dials):
        """Writes the configuration: loopback only, nothing announced, relayed, reported or
        upgraded, and the one folder shared with `peer`. Only the machine that `dials` knows
        the peer's address: when both dial at once, the two connections can hold each other up
        for a handshake's timeout. Scans happen when the test asks for them, so each one has
        finished before the test goes on."""
        tree = ElementTree.parse(self.config_path())
        root = tree.getroot()
        root.find("device").set("name", self.name)
        gui = root.find("gui")
        gui.find("address").text = f"127.0.0.1:{self.gui_port}"
        gui.find("apikey").text = self.api_key
        options = root.find("options")
        for tag, value in {
                "listenAddress": f"tcp://127.0.0.1:{self.listen_port}",
                "globalAnnounceEnabled": "false",
                "localAnnounceEnabled": "false",
                "relaysEnabled": "false",
                "natEnabled": "false",
                "startBrowser": "false",
                "urAccepted": "-1",
                "autoUpgradeIntervalH": "0",
                "crashReportingEnabled": "false",
                "announceLANAddresses": "false",
                "setLowPriority": "false",
                "reconnectionIntervalS": "1",
        }.items():
            element = options.find(tag)
            if element is None:
                element = ElementTree.SubElement(options, tag)
            element.text = value

        defaults = root.find("defaults")
        device = ElementTree.fromstring(ElementTree.tostring(defaults.find("device")))
        device.set("id", peer.device_id)
        device.set("name", peer.name)
        device.find("address").text = f"tcp://127.0.0.1:{peer.listen_port}" if dials else "dynamic"
        root.insert(list(root).index(gui), device)

        folder = ElementTree.fromstring(ElementTree.tostring(defaults.find("folder")))
        folder.set("id", FOLDER_ID)
        folder.set("label", "Zandrel")
        folder.set("path", self.folder)
        folder.set("fsWatcherEnabled", "false")
        folder.set("rescanIntervalS", "3600")
        ElementTree.SubElement(folder, "device", {"id": peer.device_id, "introducedBy": ""})
        root.insert(list(root).index(gui), folder)
        tree.write(self.config_path())

    def start(self):
        with open(self.log_path, "w") as log:
            self.process = subprocess.Popen(
                ["syncthing", "serve", f"--home={self.syncthing_home}", "--no-browser",
                 "--no-restart", "--no-upgrade"],
                env=self.environment(), stdin=subprocess.DEVNULL, stdout=log,
                stderr=subprocess.STDOUT, start_new_session=True)
        wait_for(f"{self.name}'s Syncthing to answer on 127.0.0.1:{self.gui_port}", self._answers)

    def _answers(self):
        if self.process.poll() is not None:
            raise Failure(f"{self.name}'s Syncthing ended with status {self.process.returncode}")
        try:
            return self.rest("GET", "/rest/system/ping").get("ping") == "pong"
        except (OSError, urllib.error.URLError):
            return False

    def stop(self):
        """Asks the daemon to shut down, then ends whatever is left of its process group: the
        daemon runs under a monitor process of its own, and either may outlive the other."""
        if self.process is None:
            return
        if self.process.poll() is None:
            try:
                self.rest("POST", "/rest/system/shutdown")
                self.process.wait(timeout=20)
            except (OSError, urllib.error.URLError, subprocess.TimeoutExpired):
                pass
        try:
            os.killpg(self.process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        self.process.wait()

    def rest(self, method, path, **query):
        url = f"http://127.0.0.1:{self.gui_port}{path}"
        if query:
            url += "?" + urllib.parse.urlencode(query)
        request = urllib.request.Request(url, method=method, headers={"X-API-Key": self.api_key})
        with self.opener.open(request, timeout=30) as answer:
            body = answer.read()
        return json.loads(body) if body.strip() else {}

    def scan(self):
        """Has Syncthing look at the folder now; answers once the scan is done."""
        self.rest("POST", "/rest/db/scan", folder=FOLDER_ID)

    def connected_to(self, peer):
        connection = self.rest("GET", "/rest/system/connections")["connections"].get(
            peer.device_id, {})
        return connection.get("connected", False)

    def in_sync_with(self, peer):
        """Whether this machine holds everything it knows of, and knows that `peer` does."""
        status = self.rest("GET", "/rest/db/status", folder=FOLDER_ID)
        if status.get("state") != "idle" or status.get("needTotalItems", 1) != 0:
            return False
        completion = self.rest("GET", "/rest/db/completion", folder=FOLDER_ID,
                               device=peer.device_id)
        return completion.get("completion") == 100 and completion.get("needItems", 1) == 0 \
            and completion.get("needDeletes", 1) == 0

    def knows_file(self, name):
        """Whether Syncthing holds `name` (under the folder) as a file present here."""
        try:
            entry = self.rest("GET", "/rest/db/file", folder=FOLDER_ID, file=name)
        except urllib.error.HTTPError as error:
            if error.code == 404:
                return False
            raise
        local = entry.get("local", {})
        return bool(local) and not local.get("deleted", True)

    def data_files(self):
        """The names in data/ that Syncthing carries, each with its bytes."""
        data = os.path.join(self.folder, "data")
        files = {}
        for name in sorted(os.listdir(data)):
            if name == "program.dat.lock" or name == "program.dat.bak" \
                    or name.startswith(".program.dat.tmp-") \
                    or name.startswith("program.dat.unsaved-") \
                    or name.startswith(".syncthing."):
                continue
            with open(os.path.join(data, name), "rb") as contents:
                files[name] = contents.read()
        return files

    def conflict_copies(self):
        return sorted(name for name in self.data_files() if CONFLICT_COPY.fullmatch(name))

    def tool(self, *arguments, expect_status=0):
        """Runs the data tool on this machine's folder; answers what it printed."""
        command = [self.data_tool, "-C", self.folder, *arguments]
        done = subprocess.run(command, env=self.environment(), capture_output=True, text=True,
                              timeout=120)
        if done.returncode != expect_status:
            raise Failure(f"on {self.name}, zandrel-data {' '.join(arguments)} ended with status "
                          f"{done.returncode} (expected {expect_status}):\n{done.stdout}"
                          f"{done.stderr}")
        return done.stdout

    def records(self):
        """The catalogue's records, as `list --format tsv` shows them."""
        return read_records(self.tool("list", "--format", "tsv"), "\t")

    def edit(self, change):
        """Edits the catalogue as a user does: exports it to CSV, changes the records there
        (`change` answers the new list), and imports the sheet back in place of the whole."""
        exported = os.path.join(self.scratch, "catalogue.csv")
        self.tool("export", "-o", exported)
        with open(exported, newline="") as sheet:
            records = read_records(sheet.read(), ",")
        write_csv(exported, change(records))
        self.tool("import", "--replace", "--quiet", exported)

    def log_tail(self, lines=40):
        try:
            with open(self.log_path, errors="replace") as log:
                return "".join(log.readlines()[-lines:])
        except OSError:
            return "(no log)"


def machine_environment(home, state):
    """The test's environment with `home` and the state folder `state` in place of the user's,
    no proxy (everything goes to 127.0.0.1) and none of Syncthing's own settings but these."""
    environment = {name: value for name, value in os.environ.items()
                   if not name.startswith(("XDG_", "ST")) and "proxy" not in name.lower()}
    environment.update({
        "LANG": "C.UTF-8",
        "HOME": home,
        "XDG_STATE_HOME": state,
        # One process, never restarted nor upgraded, with no folder of its own making.
        "STNORESTART": "1",
        "STNOUPGRADE": "1",
        "STNODEFAULTFOLDER": "1",
    })
    return environment


def read_records(text, delimiter):
    """The records of a CSV or TSV listing, after its header row. TSV has no quoting."""
    quoting = csv.QUOTE_NONE if delimiter == "\t" else csv.QUOTE_MINIMAL
    rows = list(csv.reader(io.StringIO(text), delimiter=delimiter, quoting=quoting))
    if not rows or rows[0] != FIELDS:
        raise Failure(f"a listing without the header row {FIELDS}: {text!r}")
    return rows[1:]


def write_csv(path, records):
    with open(path, "w", newline="") as out:
        writer = csv.writer(out)
        writer.writerow(FIELDS)
        writer.writerows(records)


def wait_in_sync(machines, what):
    a, b = machines
    wait_for(f"{a.name} and {b.name} to be connected",
             lambda: a.connected_to(b) and b.connected_to(a))
    wait_for(f"the folder to be in sync on both machines ({what})",
             lambda: a.in_sync_with(b) and b.in_sync_with(a)
             and a.data_files() == b.data_files())


def conflict_copies_on_both(machines):
    """The conflict copies, once both machines hold the same ones and Syncthing knows them
    on both; else nothing."""
    a, b = machines
    copies = a.conflict_copies()
    if not copies or b.conflict_copies() != copies:
        return None
    known = all(machine.knows_file("data/" + name) for machine in machines for name in copies)
    return copies if known else None


def set_link(machines, paused):
    """Pauses or resumes each machine's link to the other, and waits until a pause holds. The
    machine that listens resumes first, so the one that dials finds it ready: a refused dial
    is tried again only after a back-off of many seconds."""
    dialer, listener = machines
    verb = "pause" if paused else "resume"
    for machine, peer in ((listener, dialer), (dialer, listener)):
        machine.rest("POST", f"/rest/system/{verb}", device=peer.device_id)
    if paused:
        wait_for("the link to be down on both machines",
                 lambda: not dialer.connected_to(listener)
                 and not listener.connected_to(dialer))


def expected_records():
    """Every change of both machines, each record once."""
    records = [list(record) for record in INITIAL if record[0] != A_REMOVES]
    records = [B_EDITED if record[0] == B_EDITS else record for record in records]
    return sorted(records + [A_ADDS, B_ADDS])


def check_every_change(machine):
    """Fails unless the machine lists exactly the records of both machines' changes, naming
    each change that did not carry and each record held twice."""
    records = machine.records()
    expected = expected_records()
    problems = []
    for record in sorted(set(map(tuple, records))):
        if records.count(list(record)) > 1:
            problems.append(f"held {records.count(list(record))} times: {list(record)}")
    for record in records:
        if record in expected:
            continue
        if record[0] == A_REMOVES:
            problems.append(f"A's removal did not carry: {record} is there")
        elif record[0] == B_EDITS:
            problems.append(f"the version B edited came back: {record}")
        else:
            problems.append(f"a record neither machine had: {record}")
    for who, record in (("A's addition", A_ADDS), ("B's edit", B_EDITED),
                        ("B's addition", B_ADDS)):
        if record not in records:
            problems.append(f"{who} is missing: {record}")
    for record in expected:
        if record not in records and record not in (A_ADDS, B_EDITED, B_ADDS):
            problems.append(f"a record both machines kept is missing: {record}")
    if problems:
        listing = "\n".join("    " + "\t".join(record) for record in records)
        raise Failure(f"{machine.name}'s catalogue after the merge:\n{listing}\n  " +
                      "\n  ".join(problems))


def run_case(data_tool, merging, last_editor):
    """One case, in a folder of its own: `merging` names the machine that runs merge --sync,
    `last_editor` the one that edits second (whose version, the newer, Syncthing keeps as the
    data file, the other's becoming the conflict copy)."""
    with tempfile.TemporaryDirectory(prefix="zandrel-two-syncthing-") as root:
        ports = free_ports(4)
        a = Machine("A", root, data_tool, *ports[:2])
        b = Machine("B", root, data_tool, *ports[2:])
        # A dials, B listens: the order every helper of the link takes its machines in.
        machines = (a, b)
        try:
            a.configure(b, dials=True)
            b.configure(a, dials=False)
            # The listener first, for the same reason as at a resume.
            b.start()
            a.start()
            by_name = {machine.name: machine for machine in machines}
            play(machines, by_name[merging], by_name[last_editor])
        except Failure:
            for machine in machines:
                print(f"--- the end of {machine.name}'s Syncthing log:\n{machine.log_tail()}")
            raise
        finally:
            # A termination that comes now waits until both daemons are stopped.
            signal.pthread_sigmask(signal.SIG_BLOCK, {signal.SIGTERM})
            try:
                for machine in machines:
                    machine.stop()
            finally:
                signal.pthread_sigmask(signal.SIG_UNBLOCK, {signal.SIGTERM})


def a_removes_and_adds(records):
    return [record for record in records if record[0] != A_REMOVES] + [A_ADDS]


def b_edits_and_adds(records):
    """B's edit, and B's addition in the middle, away from A's at the end: the two machines'
    changes touch different stretches, so the merge has no conflict to keep."""
    edited = []
    for record in records:
        edited.append(B_EDITED if record[0] == B_EDITS else record)
        if record[0] == "Kestrel Chess":
            edited.append(B_ADDS)
    return edited


def play(machines, merging, last_editor):
    a, b = machines
    # The catalogue a user brings into the sync folder: made elsewhere, copied in with cp.
    source = os.path.join(os.path.dirname(a.root), "source")
    os.makedirs(os.path.join(source, "data"))
    write_csv(os.path.join(source, "initial.csv"), INITIAL)
    subprocess.run([a.data_tool, "-C", source, "import", "--quiet",
                    os.path.join(source, "initial.csv")], check=True, stdout=subprocess.DEVNULL,
                   env=machine_environment(source, os.path.join(source, "state")), timeout=120)
    shutil.copyfile(os.path.join(source, DATA_FILE), os.path.join(a.folder, DATA_FILE))
    a.scan()
    wait_in_sync(machines, "the copied-in catalogue carried to B")
    if sorted(b.records()) != sorted(INITIAL):
        raise Failure("B does not list the catalogue copied into A's folder")

    set_link(machines, paused=True)
    edits = [(a, a_removes_and_adds), (b, b_edits_and_adds)]
    if last_editor is a:
        edits.reverse()
    for machine, change in edits:
        machine.edit(change)
    for machine in machines:
        machine.scan()
    set_link(machines, paused=False)

    wait_in_sync(machines, "the two edits exchanged")
    copies = wait_for("Syncthing's conflict copy of data/program.dat on both machines",
                      lambda: conflict_copies_on_both(machines))
    if len(copies) != 1:
        raise Failure(f"expected one conflict copy of the data file, found {copies}")

    merging.tool("merge", "--sync")
    merging.scan()
    wait_in_sync(machines, f"{merging.name}'s merge carried")
    for machine in machines:
        if machine.conflict_copies():
            raise Failure(f"{machine.name} still holds conflict copies after {merging.name}'s "
                          f"merge: {machine.conflict_copies()}")
        check_every_change(machine)
        # What a start on this machine would find: a sound file and nothing left to fold in.
        report = machine.tool("check")
        if not report.endswith("sound\n"):
            raise Failure(f"check on {machine.name} after the merge says:\n{report}")


def main():
    if len(sys.argv) != 2:
        raise SystemExit("usage: two_syncthing_test.py <zandrel-data>")
    data_tool = os.path.abspath(sys.argv[1])
    # The daemons run in sessions of their own, which a timeout's kill of this process does
    # not reach: a termination ends the test through its clean-up, which stops them.
    signal.signal(signal.SIGTERM, lambda number, frame: sys.exit(128 + number))
    if shutil.which("syncthing") is None:
        raise SystemExit("syncthing is not installed (scripts/install-deps --test installs it)")
    failures = 0
    for merging in ("A", "B"):
        for last_editor in ("A", "B"):
            start = time.monotonic()
            try:
                run_case(data_tool, merging, last_editor)
                outcome = "passed"
            except Failure as failure:
                failures += 1
                outcome = f"FAILED: {failure}"
            print(f"{last_editor} edits last, merge on {merging}: {outcome} "
                  f"({time.monotonic() - start:.1f} s)", flush=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
