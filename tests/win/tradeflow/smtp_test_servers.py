#!/usr/bin/python3
"""Local SMTP servers for the e-mail tests, around one test command.

    smtp_test_servers.py RECORD_DIR -- COMMAND...

Starts three servers on free loopback ports and runs COMMAND with their ports
in its environment, then stops them and exits with COMMAND's exit code:

- PVLK_SMTP_ACCEPT_PORT: a real SMTP server (aiosmtpd) that takes every mail;
  each message is appended to RECORD_DIR/accepted.jsonl and every command the
  client sends (the verb and its argument) to RECORD_DIR/commands.log.
- PVLK_SMTP_REFUSE_PORT: the same server refusing every recipient (550); its
  commands go to RECORD_DIR/refused_commands.log.
- PVLK_SMTP_SILENT_PORT: accepts connections and never answers.
- PVLK_SMTP_DROP_PORT: never accepts; its queue is kept full, so the system
  drops every further connection attempt unanswered.
- PVLK_SMTP_SLOW_PORT: a plain SMTP responder that answers each command (and
  the greeting) only after SLOW_REPLY_S seconds.

RECORD_DIR is passed on as PVLK_SMTP_RECORD_DIR (the test reads the files).
"""
import json
import os
import socket
import subprocess
import sys
import threading
import time

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import SMTP


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class RecordingSMTP(SMTP):
    """Logs every command line before handling it."""

    command_log = None

    def _log(self, verb, arg):
        with open(self.command_log, "a", encoding="utf-8") as f:
            f.write(f"{verb} {arg or ''}".rstrip() + "\n")

    async def smtp_HELO(self, arg):
        self._log("HELO", arg)
        return await super().smtp_HELO(arg)

    async def smtp_MAIL(self, arg):
        self._log("MAIL", arg)
        return await super().smtp_MAIL(arg)

    async def smtp_RCPT(self, arg):
        self._log("RCPT", arg)
        return await super().smtp_RCPT(arg)

    async def smtp_DATA(self, arg):
        self._log("DATA", arg)
        return await super().smtp_DATA(arg)

    async def smtp_QUIT(self, arg):
        self._log("QUIT", arg)
        return await super().smtp_QUIT(arg)


class Handler:
    def __init__(self, record_dir, refuse):
        self.record = os.path.join(record_dir, "accepted.jsonl")
        self.refuse = refuse

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if self.refuse:
            return "550 5.1.1 No such user here"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        entry = {
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "data": envelope.content.decode("utf-8", "replace"),
        }
        with open(self.record, "a", encoding="utf-8") as f:
            f.write(json.dumps(entry) + "\n")
        return "250 Message accepted for delivery"


class RecordingController(Controller):
    def __init__(self, handler, command_log, **kw):
        self.command_log = command_log
        super().__init__(handler, **kw)

    def factory(self):
        server = RecordingSMTP(self.handler, **self.SMTP_kwargs)
        server.command_log = self.command_log
        return server


def listener_on(port, backlog=8):
    """A loopback listener whose accept gives up every 0.2 s (to see stop)."""
    listener = socket.socket()
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", port))
    listener.listen(backlog)
    listener.settimeout(0.2)
    return listener


def silent_server(port, stop):
    listener = listener_on(port)
    held = []
    while not stop.is_set():
        try:
            conn, _ = listener.accept()
            held.append(conn)  # never answered
        except socket.timeout:
            pass
    for c in held:
        c.close()
    listener.close()


def drop_server(port, stop):
    listener = listener_on(port, backlog=0)
    # One connection fills the queue of a backlog of 0; the system drops the
    # handshakes of the ones after it, which then wait like any other client.
    fillers = []
    for _ in range(3):
        c = socket.socket()
        c.setblocking(False)
        c.connect_ex(("127.0.0.1", port))
        fillers.append(c)
    stop.wait()
    for c in fillers:
        c.close()
    listener.close()


SLOW_REPLY_S = 0.4


def slow_conversation(conn):
    with conn, conn.makefile("rb") as lines:
        time.sleep(SLOW_REPLY_S)
        conn.sendall(b"220 slow.test ESMTP\r\n")
        in_data = False
        for line in lines:
            if in_data:
                if line.rstrip(b"\r\n") == b".":
                    in_data = False
                    time.sleep(SLOW_REPLY_S)
                    conn.sendall(b"250 OK\r\n")
                continue
            verb = line[:4].upper()
            time.sleep(SLOW_REPLY_S)
            if verb == b"DATA":
                in_data = True
                conn.sendall(b"354 End data with <CR><LF>.<CR><LF>\r\n")
            elif verb == b"QUIT":
                conn.sendall(b"221 Bye\r\n")
                return
            else:
                conn.sendall(b"250 OK\r\n")


def slow_server(port, stop):
    listener = listener_on(port)
    while not stop.is_set():
        try:
            conn, _ = listener.accept()
        except socket.timeout:
            continue
        conn.settimeout(None)
        threading.Thread(target=slow_conversation, args=(conn,), daemon=True).start()
    listener.close()


def main():
    if len(sys.argv) < 4 or sys.argv[2] != "--":
        print(__doc__)
        return 2
    record_dir = os.path.abspath(sys.argv[1])
    os.makedirs(record_dir, exist_ok=True)
    for name in ("accepted.jsonl", "commands.log", "refused_commands.log"):
        open(os.path.join(record_dir, name), "w").close()

    ports = {"ACCEPT": free_port(), "REFUSE": free_port(), "SILENT": free_port(), "DROP": free_port(),
             "SLOW": free_port()}
    accept = RecordingController(Handler(record_dir, False), os.path.join(record_dir, "commands.log"),
                                 hostname="127.0.0.1", port=ports["ACCEPT"])
    refuse = RecordingController(Handler(record_dir, True), os.path.join(record_dir, "refused_commands.log"),
                                 hostname="127.0.0.1", port=ports["REFUSE"])
    accept.start()
    refuse.start()
    stop = threading.Event()
    silent = threading.Thread(target=silent_server, args=(ports["SILENT"], stop), daemon=True)
    silent.start()
    helpers = [threading.Thread(target=f, args=(ports[k], stop), daemon=True)
               for k, f in (("DROP", drop_server), ("SLOW", slow_server))]
    for h in helpers:
        h.start()

    env = dict(os.environ)
    for key, port in ports.items():
        env[f"PVLK_SMTP_{key}_PORT"] = str(port)
    env["PVLK_SMTP_RECORD_DIR"] = record_dir
    try:
        return subprocess.call(sys.argv[3:], env=env)
    finally:
        stop.set()
        accept.stop()
        refuse.stop()
        silent.join(timeout=5)
        for h in helpers:
            h.join(timeout=5)


if __name__ == "__main__":
    sys.exit(main())
