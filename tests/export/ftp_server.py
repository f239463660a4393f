"""An FTP server for the upload tests, bound to 127.0.0.1 on a free port.

Usage: ftp_server.py HOME USER PASSWORD

Prints "PORT <n> SILENT <s> CLOSED <c>" once it listens: besides the FTP server's port, a port
that accepts connections and never answers and one that refuses them. Every port is chosen by
the system and held for the server's lifetime, so that no other program can take one meanwhile.
Then it prints one JSON line per command the client sends (the password
left out), per file received (with whether the final name existed at that moment) and per
disconnect. It ends when its standard input closes, so it never outlives the test that started it.
"""
import json
import os
import socket
import sys
import threading

try:
    from pyftpdlib.authorizers import DummyAuthorizer
    from pyftpdlib.handlers import FTPHandler
    from pyftpdlib.servers import FTPServer
except ImportError:
    print("MISSING pyftpdlib", flush=True)
    sys.exit(3)

home, user, password = sys.argv[1:4]


def report(**event):
    print(json.dumps(event, ensure_ascii=False), flush=True)


class Handler(FTPHandler):
    # Data connections go back to the client's own address only.
    permit_foreign_addresses = False

    def pre_process_command(self, line, cmd, arg):
        report(command=cmd, arg="" if cmd == "PASS" else arg)
        return super().pre_process_command(line, cmd, arg)

    def on_file_received(self, file):
        name = os.path.basename(file)
        final = os.path.join(os.path.dirname(file), name[:-1]) if name.endswith("~") else None
        report(received=name, final_existed=bool(final and os.path.exists(final)))

    def on_disconnect(self):
        report(disconnected=True)


authorizer = DummyAuthorizer()
authorizer.add_user(user, password, home, perm="elradfmw")
Handler.authorizer = authorizer
server = FTPServer(("127.0.0.1", 0), Handler)
silent = socket.socket()
silent.bind(("127.0.0.1", 0))
silent.listen(5)
# Bound but never listening: the port stays ours, and a connection to it is refused.
refusing = socket.socket()
refusing.bind(("127.0.0.1", 0))
closed = refusing.getsockname()[1]
print("PORT %d SILENT %d CLOSED %d" % (server.address[1], silent.getsockname()[1], closed), flush=True)


def end_with_parent():
    sys.stdin.read()
    os._exit(0)


threading.Thread(target=end_with_parent, daemon=True).start()
server.serve_forever(handle_exit=False)
