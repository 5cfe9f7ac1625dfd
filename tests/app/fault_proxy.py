#!/usr/bin/python3
"""An HTTP proxy on 127.0.0.1 that stands between Nudgeon and a CalDAV server and misbehaves
on request, as networks and servers do.

    fault_proxy.py PORT TARGET_URL CONTROL_FILE

Before each request the proxy reads CONTROL_FILE, one word and an optional number:
    pass            forward every request (also when the file is missing or empty)
    503             answer 503 Service Unavailable
    drop            close the connection without an answer
    delay SECONDS   wait, then forward
    after N FAULT   forward N more requests, then behave as FAULT (503 or drop)
It prints "ready" once it listens.
"""
import http.client
import http.server
import socketserver
import sys
import threading
import time
import urllib.parse

port, target, control = int(sys.argv[1]), urllib.parse.urlsplit(sys.argv[2]), sys.argv[3]
lock = threading.Lock()
forwarded = 0


def mode():
    global forwarded
    try:
        with open(control) as f:
            words = f.read().split()
    except OSError:
        words = []
    if not words:
        return ("pass",)
    if words[0] == "after":
        with lock:
            if forwarded < int(words[1]):
                forwarded += 1
                return ("pass",)
        return (words[2],)
    return tuple(words)


class Proxy(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def relay(self):
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length) if length else None
        fault = mode()
        if fault[0] == "drop":
            self.close_connection = True
            self.connection.close()
            return
        if fault[0] == "503":
            self.send_response(503)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        if fault[0] == "delay":
            time.sleep(float(fault[1]))
        upstream = http.client.HTTPConnection(target.hostname, target.port, timeout=60)
        headers = {k: v for k, v in self.headers.items() if k.lower() != "host"}
        upstream.request(self.command, self.path, body=body, headers=headers)
        answer = upstream.getresponse()
        data = answer.read()
        self.send_response(answer.status, answer.reason)
        for name, value in answer.getheaders():
            if name.lower() not in ("transfer-encoding", "connection", "content-length"):
                self.send_header(name, value)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)
        upstream.close()

    do_GET = do_PUT = do_DELETE = do_PROPFIND = do_REPORT = do_MKCALENDAR = do_OPTIONS = relay


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


server = Server(("127.0.0.1", port), Proxy)
print("ready", flush=True)
server.serve_forever()
