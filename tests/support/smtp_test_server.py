"""A real SMTP server on 127.0.0.1 for the mail tests.

usage: smtp_test_server.py OUTDIR MODE [--cert PEM --key KEY] [--user U --password P] [--no-login]
MODE: plain | starttls | implicit. Prints the port it listens on, then
serves until killed. A recipient "inesistente@..." is refused (550). Each message received is written to OUTDIR as
msgN.json: envelope, whether the session was encrypted, the mechanism the
client authenticated with, the Date header with the offset and moment it
names, and every MIME part as the standard library's
email parser reads it (attachments also saved as msgN-partK.bin).
"""
import argparse
import asyncio
import email
import email.policy
import email.utils
import hashlib
import json
import os
import ssl
import sys

from aiosmtpd.smtp import SMTP, AuthResult

args = argparse.ArgumentParser()
args.add_argument("outdir")
args.add_argument("mode", choices=["plain", "starttls", "implicit"])
args.add_argument("--cert")
args.add_argument("--key")
args.add_argument("--user")
args.add_argument("--password")
args.add_argument("--no-login", action="store_true")
opts = args.parse_args()

context = None
if opts.cert:
    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(opts.cert, opts.key)

auth_log = []


def encrypted(server, session):
    return session.ssl is not None or server.transport.get_extra_info("ssl_object") is not None


def authenticate(server, session, envelope, mechanism, data):
    ok = data.login.decode() == opts.user and data.password.decode() == opts.password
    auth_log.append({"mechanism": mechanism, "login": data.login.decode(), "ok": ok,
                     "tls": encrypted(server, session)})
    with open(os.path.join(opts.outdir, "auth.json"), "w") as f:
        json.dump(auth_log, f)
    return AuthResult(success=ok, handled=False)


class Handler:
    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        # A mailbox that does not exist, for the tests of a refused recipient.
        if address.startswith("inesistente@"):
            return "550 5.1.1 Mailbox unavailable"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        n = len([x for x in os.listdir(opts.outdir) if x.startswith("msg") and x.endswith(".json")])
        message = email.message_from_bytes(envelope.original_content or envelope.content,
                                           policy=email.policy.default)
        parts = []
        for k, part in enumerate(message.walk()):
            if part.is_multipart():
                continue
            payload = part.get_payload(decode=True) or b""
            info = {"content_type": part.get_content_type(), "filename": part.get_filename(),
                    "sha256": hashlib.sha256(payload).hexdigest(), "size": len(payload)}
            if part.get_filename() is None and part.get_content_maintype() == "text":
                info["text"] = part.get_content()
            parts.append(info)
        # The Date header as sent, and as a mail program reads it: its UTC
        # offset in minutes, null for a zone the format does not know.
        sent = message["date"]
        try:
            moment = email.utils.parsedate_to_datetime(str(sent))
        except (TypeError, ValueError):
            moment = None
        offset = moment.utcoffset() if moment is not None else None
        record = {"mail_from": envelope.mail_from, "rcpt_tos": envelope.rcpt_tos,
                  "date": None if sent is None else str(sent),
                  "date_offset": None if offset is None else int(offset.total_seconds() // 60),
                  "date_epoch": moment.timestamp() if offset is not None else None,
                  "tls": encrypted(server, session), "subject": str(message["subject"]),
                  "from": str(message["from"]), "to": str(message["to"]), "parts": parts}
        with open(os.path.join(opts.outdir, "msg%d.json" % n), "w") as f:
            json.dump(record, f)
        return "250 OK"


def make_smtp():
    kwargs = {"hostname": "localhost"}
    if opts.mode == "starttls":
        kwargs.update(tls_context=context, require_starttls=True)
    if opts.user:
        kwargs.update(authenticator=authenticate, auth_required=True, auth_require_tls=False)
        if opts.no_login:
            kwargs.update(auth_exclude_mechanism=["LOGIN"])
    return SMTP(Handler(), **kwargs)


async def main():
    loop = asyncio.get_running_loop()
    server = await loop.create_server(make_smtp, "127.0.0.1", 0,
                                      ssl=context if opts.mode == "implicit" else None)
    print(server.sockets[0].getsockname()[1], flush=True)
    await server.serve_forever()


asyncio.run(main())
